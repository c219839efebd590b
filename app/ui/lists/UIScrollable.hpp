#pragma once

#include <functional>
#include <vector>

#include "app/ui/lists/ListData.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Template.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class HorizontalOrVerticalLayoutGroup;
class LayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace wobblo {

// A long collection in a scroll view with only a handful of live cells: as many as fit plus a
// buffer are made once, laid out by the content's layout group, and from then on recycled one at
// a time from the end that left the view to the end that is coming into it.
//
// Sits on the object of the scroll view; the content carries a vertical or horizontal layout group.
// Each cell's object name is the element index it shows.
class UIScrollable : public engine::Component {
public:
    // Fills one cell from element `index` of the collection; the binder casts the collection back
    // to the type it knows.
    using Binder = std::function<void(const ListData& collection, int index, engine::SceneObject& cell)>;

    // Cells made beyond those that fit in the content.
    int _cellBuffer = 5;
    // May be assigned directly as well as through SetFunction.
    Binder _functionToApply;

    // The collection is borrowed when given as an lvalue (the caller keeps it alive and unchanged
    // while the list shows it) and kept when given as a temporary.
    template <CountedCollection C>
    UIScrollable& SetData(C&& collection) {
        if constexpr (std::is_lvalue_reference_v<C>) return SetData(ListData::Borrow(collection));
        else return SetData(ListData::Keep(std::forward<C>(collection)));
    }
    UIScrollable& SetData(ListData data);
    UIScrollable& SetTemplate(const engine::Template& cellTemplate);
    UIScrollable& SetTemplate(const engine::Template* cellTemplate);
    UIScrollable& SetFunction(Binder binder);
    template <CountedCollection C>
    UIScrollable& UpdateData(C&& collection) {
        SetData(std::forward<C>(collection));
        Initialize();
        return *this;
    }

    // Rebuilds every cell from scratch and returns the view to its start. False when the template,
    // the content or its layout group is missing (then there are no cells).
    bool Initialize();
    void ClearContent();
    // Binds every cell again with the index in its name; nothing moves.
    void Refresh();
    // The live cells in display order, lowest index first.
    const std::vector<engine::Ref<engine::RectTransform>>& GetContents() const { return _objList; }
    // Animates the content until element `index` is in view; a negative index does nothing.
    void ScrollToIndex(int index, float maxDuration);

    const ListData& GetData() const { return _data; }
    int GetTotalElements() const { return _totalElements; }
    int GetDirection() const { return _dir; }
    engine::Vector2 GetSpacing() const { return _spacing; }
    float GetElementWidth() const { return _elementWidth; }
    float GetElementHeight() const { return _elementHeight; }
    int GetNumberOfRows() const { return _numberOfRows; }
    int GetNumberOfColumns() const { return _numberOfColumns; }
    // The scroll view on this object, added when missing.
    engine::ScrollRect& GetScrollRect();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Sizes the content for the data and returns how many cells to make.
    virtual float SetViewPortSize();
    // Logs the first missing piece and says whether everything is there.
    virtual bool DoNullChecks();
    // One step of the per-frame recycling.
    virtual void OnUpdate();
    // Drops cells destroyed by someone else; true when cells remain.
    bool PruneCells();
    virtual void CalculateContentHolder();

    // Overlaps the viewport; touching its edge counts.
    bool IsVisible(const engine::Component& component);

    engine::RectTransform* Content();
    engine::RectTransform* Viewport();
    engine::HorizontalOrVerticalLayoutGroup* LinearLayout();
    // The content's size along each axis to measure cells against. Once the list has sized the
    // content for its data, that length says nothing about what fits, so the viewport's is used.
    engine::Vector2 MeasuredContentSize();
    bool IsVertical();
    // Takes over placing the cells from the layout group, keeping them where it put them.
    void FreezeLayout(engine::LayoutGroup* layout);
    void Bind(int index, engine::SceneObject& cell);
    // A new cell for element `index`, at the end of the content.
    engine::RectTransform* CreateCell(int index);
    void PopulateContent(int count);
    void AnchorContentAtStart(bool vertical);

    std::vector<engine::Vector2> _sizeBackup;
    std::vector<engine::Vector3> _positionBackup;
    engine::Ref<engine::RectTransform> _template;
    ListData _data;
    int _totalElements = 0;
    std::vector<engine::Ref<engine::RectTransform>> _objList;
    int _dir = 0;
    engine::Vector2 _spacing;
    int _numberOfRows = 0;
    int _numberOfColumns = 0;
    float _elementWidth = 0;
    float _elementHeight = 0;

private:
    void BackUpCells();
    void RestoreCells();

    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Template _cellTemplate;
    engine::Ref<engine::SceneObject> _templateHolder;
    bool _contentSized = false;
};

}  // namespace wobblo
