/*
 * Shows a long collection with few cells: it builds as many as fit plus a buffer, then moves cells
 * from one end to the other while the content scrolls. SetData, SetTemplate and SetFunction store
 * the inputs, and Initialize builds the cells from them, so it has to run afterwards. LateUpdate
 * or the tween of ScrollToIndex then calls OnUpdate, which moves at most one cell per call.
 * _objList keeps the cells in element order, and each cell's name holds its element index, which
 * recycling and Refresh read back.
 */
#include "app/ui/lists/UIScrollable.hpp"

#include <algorithm>
#include <string>

#include "app/core/ComponentExtensions.hpp"
#include "app/ui/lists/ListAlgorithms.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/UILayout.hpp"

namespace wobblo {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

UIScrollable& UIScrollable::SetData(ListData data) {
    _data = std::move(data);
    // The count was fixed when `data` was made, so a borrowed collection that grows later needs
    // another SetData before the list knows of the new elements.
    _totalElements = _data.Count();
    return *this;
}

UIScrollable& UIScrollable::SetTemplate(const engine::Template& cellTemplate) {
    _cellTemplate = cellTemplate;
    if (SceneObject* old = _template ? &_template->GetSceneObject() : nullptr) engine::Destroy(old);
    _template.Reset();
    // An empty template thus just removes the old one, and Initialize then fails in DoNullChecks.
    if (!_cellTemplate) return *this;
    // The template is a builder, so its rectangle is read off one copy that never wakes up: kept
    // under a switched-off holder, its components are never created.
    if (!_templateHolder) {
        SceneObject* holder = SceneObject::Create("CellTemplate", &GetSceneObject());
        holder->SetActive(false);
        _templateHolder = holder;
    }
    SceneObject* prototype = _cellTemplate.Instantiate(_templateHolder.Get());
    auto* rect = prototype->GetComponent<RectTransform>();
    _template = rect != nullptr ? rect : prototype->AddComponent<RectTransform>();
    return *this;
}

UIScrollable& UIScrollable::SetTemplate(const engine::Template* cellTemplate) {
    return SetTemplate(cellTemplate != nullptr ? *cellTemplate : engine::Template{});
}

UIScrollable& UIScrollable::SetFunction(Binder binder) {
    _functionToApply = std::move(binder);
    return *this;
}

engine::ScrollRect& UIScrollable::GetScrollRect() {
    if (!_scrollRect) {
        auto* found = GetComponent<engine::ScrollRect>();
        _scrollRect = found != nullptr ? found : GetSceneObject().AddComponent<engine::ScrollRect>();
    }
    return *_scrollRect;
}

RectTransform* UIScrollable::Content() { return GetScrollRect().content.Get(); }

RectTransform* UIScrollable::Viewport() {
    engine::ScrollRect& scroll = GetScrollRect();
    if (RectTransform* viewport = scroll.viewport.Get()) return viewport;
    return GetComponent<RectTransform>();
}

bool UIScrollable::IsVertical() { return GetScrollRect().vertical; }

engine::HorizontalOrVerticalLayoutGroup* UIScrollable::LinearLayout() {
    RectTransform* content = Content();
    return content != nullptr ? content->GetComponent<engine::HorizontalOrVerticalLayoutGroup>() : nullptr;
}

// Once AnchorContentAtStart has run, the content is as long as the whole list, and measuring that
// would ask for about one cell per element. From then on the viewport gives the length along the
// scroll axis, so a repeated Initialize still counts only what fits on screen.
Vector2 UIScrollable::MeasuredContentSize() {
    Vector2 size = Content()->GetSize();
    RectTransform* viewport = Viewport();
    if (_contentSized && viewport != nullptr) {
        if (IsVertical()) size.y = viewport->GetSize().y;
        else size.x = viewport->GetSize().x;
    }
    return size;
}

// Returns false, with the old cells cleared where there is content, when the template, content or
// layout group is missing. The order matters: CalculateContentHolder sets the pitches and counts,
// from which SetViewPortSize derives the content length and the number of cells for
// PopulateContent.
bool UIScrollable::Initialize() {
    if (!DoNullChecks()) {
        if (Content() != nullptr) ClearContent();
        return false;
    }
    ClearContent();
    CalculateContentHolder();
    // New cells are placed by the layout group again; the list takes over at the next movement.
    if (auto* layout = Content()->GetComponent<engine::LayoutGroup>()) layout->SetEnabled(true);
    PopulateContent(static_cast<int>(SetViewPortSize()));
    return true;
}

bool UIScrollable::DoNullChecks() {
    if (!_template) {
        engine::Log::Warning("Cell template not set");
        return false;
    }
    RectTransform* content = Content();
    if (content == nullptr) {
        engine::Log::Warning("container not set");
        return false;
    }
    if (LinearLayout() == nullptr) {
        engine::Log::Warning("Layout Group Not Set");
        return false;
    }
    if (auto* fitter = content->GetComponent<engine::ContentSizeFitter>()) {
        // Off at once: destruction waits for the end of the frame, and this frame's layout pass
        // would otherwise still resize the content.
        fitter->SetEnabled(false);
        engine::Destroy(fitter);
    }
    return true;
}

void UIScrollable::CalculateContentHolder() {
    const ListMetrics m = MeasureLinearList(_template->GetSize(), LinearLayout()->spacing, LinearLayout()->padding,
                                            MeasuredContentSize(), IsVertical());
    _spacing = m.spacing;
    _elementWidth = m.elementWidth;
    _elementHeight = m.elementHeight;
    _numberOfRows = m.numberOfRows;
    _numberOfColumns = m.numberOfColumns;
}

void UIScrollable::AnchorContentAtStart(bool vertical) {
    RectTransform* content = Content();
    ComponentExtensions::SetAnchor(content, vertical ? AnchorPresets::HorStretchTop : AnchorPresets::VertStretchLeft);
    // The pivot on the leading edge makes the anchored position 0 the start of the list.
    if (vertical) content->pivot.y = 1;
    else content->pivot.x = 0;
    _contentSized = true;
}

// Sizes the content for all elements although few cells exist, so that the scroll range covers the
// full list. The result is the number of cells wanted: 5 rows that fit and a buffer of 2 give 7.
float UIScrollable::SetViewPortSize() {
    const float s = LinearLayout()->spacing;
    const int n = _totalElements;
    RectTransform* content = Content();
    RectTransform* viewport = Viewport();
    if (IsVertical()) {
        _spacing = {0, s};
        AnchorContentAtStart(true);
        content->sizeDelta = {viewport->sizeDelta.x, LinearContentLength(_elementHeight, _spacing.y, n)};
        return static_cast<float>(_cellBuffer + _numberOfRows);
    }
    _spacing = {s, 0};
    AnchorContentAtStart(false);
    content->sizeDelta = {LinearContentLength(_elementWidth, _spacing.x, n), viewport->sizeDelta.y};
    return static_cast<float>(_cellBuffer + _numberOfColumns);
}

void UIScrollable::Bind(int index, SceneObject& cell) {
    if (_functionToApply) _functionToApply(_data, index, cell);
}

RectTransform* UIScrollable::CreateCell(int index) {
    SceneObject* cell = ComponentExtensions::AddChild(&Content()->GetSceneObject(), &_cellTemplate);
    Bind(index, *cell);
    // Set after Bind, so on creation a binder does not yet see the index in the name, whereas
    // OnUpdate renames a recycled cell before binding it.
    cell->SetName(std::to_string(index));
    auto* rect = cell->GetComponent<RectTransform>();
    return rect != nullptr ? rect : cell->AddComponent<RectTransform>();
}

void UIScrollable::PopulateContent(int count) {
    // With 7 cells wanted and 3 elements, 3 are made. A negative count makes none and is raised to
    // 0 for the reserve.
    const int made = std::min(count, _totalElements);
    _objList.reserve(static_cast<std::size_t>(std::max(made, 0)));
    for (int i = 0; i < made; ++i) _objList.emplace_back(CreateCell(i));
}

void UIScrollable::ClearContent() {
    if (RectTransform* content = Content()) {
        for (SceneObject* child : content->GetSceneObject().GetChildren()) {
            // Switched off first so that layout passes before the end of the frame skip them.
            child->SetActive(false);
            engine::Destroy(child);
        }
    }
    // The children wait for the end of the frame to be destroyed, so their refs are dropped here
    // and not left for PruneCells to find.
    _objList.clear();
    GetScrollRect().StopMovement();
}

void UIScrollable::Refresh() {
    RectTransform* content = Content();
    if (content == nullptr) return;
    const std::vector<SceneObject*> children = content->GetSceneObject().GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        SceneObject* child = *it;
        // Cells that ClearContent has just discarded are still children in this frame, and their
        // names can match valid indices.
        if (child->IsDestroyRequested()) continue;
        const int index = IndexFromName(child->GetName());
        // Hidden grid cells carry indices past the end; no binder can fill those.
        if (index < 0 || index >= _totalElements) continue;
        Bind(index, *child);
    }
}

// Recycles only while the content is moving; a list at rest does no work here. The squared length
// is enough to tell zero from non-zero.
void UIScrollable::LateUpdate() {
    const Vector2 v = GetScrollRect().GetVelocity();
    if (v.x * v.x + v.y * v.y > 0) OnUpdate();
}

// Removes refs to cells that have been destroyed and tells whether any cell is left. OnUpdate
// needs this before it takes front() and back(), which are undefined on an empty list.
bool UIScrollable::PruneCells() {
    std::erase_if(_objList, [](const engine::Ref<RectTransform>& cell) { return !cell; });
    return !_objList.empty();
}

// Takes the placing of cells over from the layout group, which while enabled could undo the
// positions OnUpdate assigns. OnUpdate calls this only while the group is enabled, so it normally
// happens once after each Initialize. The refs must have been pruned, since each one is
// dereferenced.
void UIScrollable::FreezeLayout(engine::LayoutGroup* layout) {
    RectTransform* content = Content();
    // The group has had no pass yet when the list moves in the frame it was filled.
    engine::UILayout::ForceRebuild(*content);
    std::vector<Vector3> positions;
    std::vector<Vector2> sizes;
    positions.reserve(_objList.size());
    sizes.reserve(_objList.size());
    for (const auto& cell : _objList) {
        positions.emplace_back(cell->anchoredPosition.x, cell->anchoredPosition.y, cell->GetTransform().localPosition.z);
        sizes.push_back(cell->sizeDelta);
    }
    // Comes after the positions and sizes are saved and before they are written back, so the cells
    // stay where the group put them whatever switching it off does to them.
    layout->SetEnabled(false);
    for (std::size_t i = 0; i < _objList.size(); ++i) {
        _objList[i]->anchoredPosition = {positions[i].x, positions[i].y};
        _objList[i]->GetTransform().localPosition.z = positions[i].z;
        _objList[i]->sizeDelta = sizes[i];
    }
}

void UIScrollable::OnUpdate() {
    if (!PruneCells()) return;
    // A zero velocity keeps the previous direction, which lets the one chosen by ScrollToIndex
    // hold during its tween.
    _dir = DirectionFromVelocity(GetScrollRect().GetVelocity(), _dir);
    if (auto* layout = LinearLayout(); layout != nullptr && layout->IsEnabled()) FreezeLayout(layout);

    RectTransform& first = *_objList.front();
    RectTransform& last = *_objList.back();
    const ListRecycle step =
        DecideListRecycle(_dir, IndexFromName(first.GetName()), IndexFromName(last.GetName()), _totalElements,
                          IsVisible(first), IsVisible(last));
    if (step.move == ListRecycle::Move::None) return;

    const bool vertical = IsVertical();
    const float a = vertical ? _spacing.y : _spacing.x;
    const Vector2 lastSize = last.GetSize();
    // Neighbouring cells lie one cell size plus one spacing apart. _elementHeight and
    // _elementWidth are not used here because they also contain the padding: a cell 60 high with
    // spacing 10 gives 70.
    const Vector2 pitch{lastSize.x + a, lastSize.y + a};
    // With cells 0 to 6 of 20 elements and cell 0 above the view, cell 0 takes index 7. If cell 6
    // stands at y -450 and the pitch is 70, it moves to -520, as y falls with rising index.
    if (step.move == ListRecycle::Move::FirstToEnd) {
        first.GetSceneObject().SetName(std::to_string(step.index));
        first.anchoredPosition = vertical ? Vector2{first.anchoredPosition.x, last.anchoredPosition.y - pitch.y}
                                          : Vector2{last.anchoredPosition.x + pitch.x, first.anchoredPosition.y};
        // Moves the first ref to the end so that _objList stays in element order. `first` refers
        // to the RectTransform and not to the list slot, so it still means the moved cell in the
        // Bind below.
        std::rotate(_objList.begin(), _objList.begin() + 1, _objList.end());
        Bind(step.index, first.GetSceneObject());
    } else {
        last.GetSceneObject().SetName(std::to_string(step.index));
        last.anchoredPosition = vertical ? Vector2{last.anchoredPosition.x, first.anchoredPosition.y + pitch.y}
                                         : Vector2{first.anchoredPosition.x - pitch.x, last.anchoredPosition.y};
        // Reverse iterators rotate the other way and bring the last ref to the front: 3, 4, 5
        // becomes 5, 3, 4.
        std::rotate(_objList.rbegin(), _objList.rbegin() + 1, _objList.rend());
        Bind(step.index, last.GetSceneObject());
    }
}

// Brings the cell's corners into the viewport's own space and tests the upright box around them,
// so scale and rotation are accounted for. A missing viewport or rectangle counts as not visible.
bool UIScrollable::IsVisible(const engine::Component& component) {
    RectTransform* viewport = Viewport();
    auto* rect = component.GetComponent<RectTransform>();
    if (viewport == nullptr || rect == nullptr) return false;
    viewport->GetWorldCorners();
    const engine::Rect view = viewport->GetRect();
    // The box starts inside out, so the first corner replaces both limits.
    Vector2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
    for (const Vector2& corner : rect->GetWorldCorners()) {
        const Vector2 p = viewport->GetTransform().InverseTransformPoint(corner);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return BoxesOverlap(view, {min.x, min.y, max.x - min.x, max.y - min.y});
}

void UIScrollable::ScrollToIndex(int index, float maxDuration) {
    if (index < 0) return;
    RectTransform* content = Content();
    if (content == nullptr) return;
    engine::ScrollRect& scroll = GetScrollRect();
    scroll.StopMovement();
    // Leftover scroll movement and an earlier tween would both go on moving the content against
    // the new tween, so both are ended first.
    if (engine::tween::IsTweening(*content)) engine::tween::Kill(*content);

    // Anchored positions count from the start of the list (the content is anchored there), and a
    // vertical list scrolls on by moving its content up, a horizontal one by moving it left.
    const bool vertical = IsVertical();
    const float pitch = vertical ? _elementHeight : _elementWidth;
    // The offset is one pitch short of index times pitch: with a pitch of 70, index 5 gives 280.
    // Index 0 gives -70, which the clamp below raises to 0.
    const float offset = pitch * static_cast<float>(index) - pitch;
    const float length = vertical ? content->sizeDelta.y : content->sizeDelta.x;
    const float travelled = vertical ? 1 - scroll.GetVerticalNormalizedPosition() : scroll.GetHorizontalNormalizedPosition();
    // Compares the target's share of the length with the share already scrolled. For 280 of 1400
    // that is 0.2, so a list standing at 0.5 moves towards lower indices; an equal share or an
    // empty content also counts as lower.
    _dir = length > 0 && offset / length > travelled ? TowardsHigherIndices : TowardsLowerIndices;
    const float target = std::clamp(offset, 0.0f, std::max(length, 0.0f));
    engine::Ref<UIScrollable> self(this);
    auto tween = vertical ? engine::tween::AnchorMoveY(*content, target, maxDuration)
                          : engine::tween::AnchorMoveX(*content, -target, maxDuration);
    // The tween moves the content itself, so each step drives the recycling from here and does not
    // depend on the velocity test in LateUpdate.
    tween.SetEase(engine::tween::Ease::InOutSine).SetAutoKill(true).OnUpdate([self] {
        if (self) self->OnUpdate();
    });
}

// Saves the live cells in _objList order, with dead refs skipped, so that entry i belongs to cell
// i once RestoreCells has pruned the list.
void UIScrollable::BackUpCells() {
    _positionBackup.clear();
    _sizeBackup.clear();
    for (const auto& cell : _objList) {
        if (!cell) continue;
        _positionBackup.emplace_back(cell->anchoredPosition.x, cell->anchoredPosition.y,
                                     cell->GetTransform().localPosition.z);
        _sizeBackup.push_back(cell->sizeDelta);
    }
}

void UIScrollable::RestoreCells() {
    PruneCells();
    // Entries are matched by position alone, so if the number of cells has changed since the
    // backup, nothing is restored and the cells stay where they are.
    if (_positionBackup.size() != _objList.size() || _sizeBackup.size() != _objList.size()) return;
    for (std::size_t i = 0; i < _objList.size(); ++i) {
        RectTransform* cell = _objList[i].Get();
        if (cell == nullptr) continue;
        cell->anchoredPosition = {_positionBackup[i].x, _positionBackup[i].y};
        cell->GetTransform().localPosition.z = _positionBackup[i].z;
        cell->sizeDelta = _sizeBackup[i];
    }
}

void UIScrollable::OnDisable() { BackUpCells(); }

// When nothing has been built yet, the backups and _objList are all empty and this does nothing.
void UIScrollable::OnEnable() { RestoreCells(); }

}  // namespace wobblo
