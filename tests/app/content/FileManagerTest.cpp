/*
 * Drives the file manager from a caller's side and checks what its callbacks heard, which files
 * lie in the cache folder and which requests the local nginx server logged. A typical test puts
 * bodies on the server or straight into the cache, starts a request with a Heard collecting the
 * answers, and runs engine frames until that Heard has ended or no batch is left. Answers from the
 * cache arrive inside the call, so those tests run no frames. Slow locations on the server keep a
 * batch in flight while a test joins, cancels or abandons it. The fixture gives each test a fresh
 * folder and preference store.
 */
#include "app/content/FileManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/content/FileUrl.hpp"
#include "app/core/Utilities.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/content/ContentTestSupport.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::AsText;
using testsupport::FileNames;
using testsupport::Mp3Bytes;
using testsupport::PngBytes;

// What one caller heard.
template <class List>
struct Heard {
    // One entry per delivery, so a second call would show as a second entry. The outer optional
    // keeps two answers apart: nullopt is a completion without a list, while an empty list is a
    // completion that has one.
    std::vector<std::optional<List>> completions;
    int failures = 0;
    // Values in the order they arrived. Tests read front() and back(), which needs at least one
    // report to have come in.
    std::vector<float> progress;

    // The callback writes through `this`, so the Heard has to stay where it is and outlive the
    // request. A copy made after the request started would hear nothing more, as the callbacks
    // keep filling the first one.
    OnCompleteOf<List> OnComplete() {
        return [this](const std::optional<List>& list) { completions.push_back(list); };
    }
    FMFailureCallback OnFail() {
        return [this] { ++failures; };
    }
    FMProgressCallback OnProgress() {
        return [this](float value) { progress.push_back(value); };
    }
    // True after a completion, even one without a list, or after a failure. Progress alone does
    // not end a request, so this can serve as the condition for RunUntil.
    bool Ended() const { return !completions.empty() || failures > 0; }
};

// Adds nothing to a component: the tests need an owner for its identity, which ties callbacks to
// it and lets RemoveReference cut them off.
class Owner : public engine::Component {};

class FileManagerTest : public testsupport::ContentTest {
protected:
    // Each call makes a new scene object, so two calls give two separate owners even under the
    // same name.
    Owner* MakeOwner(const std::string& name = "Screen") {
        return engine::SceneObject::Create(name)->AddComponent<Owner>();
    }
    // Returns what GetImage returns: true when the cache answered within the call, false
    // otherwise. False covers both a download under way and a request that failed at once, so
    // tests look at `heard.failures` to tell them apart.
    bool GetImages(Heard<ImageList>& heard, std::vector<std::string> urls, engine::Object* owner = nullptr,
                   bool needData = true) {
        return Files().GetImage(heard.OnComplete(), owner, heard.OnFail(), heard.OnProgress(), needData, std::move(urls));
    }
    // A null picture yields the clear colour, so a comparison with a test colour fails as an
    // ordinary expectation instead of dereferencing null.
    static engine::Color PixelOf(const std::shared_ptr<engine::Texture>& texture) {
        return texture ? texture->GetPixel(0, 0) : engine::Color::Clear();
    }
};

TEST_F(FileManagerTest, CachedFilesLiveInOneFolderPerKindNamedByIdentifierAndFormat) {
    struct Case {
        std::string path;
        std::string body;
        const char* folder;
    };
    // The folder follows from the format: png and jpg share "Image", while mp3, mp4 and json each
    // have their own. The jpg and mp4 bodies are plain words, which works because this request
    // asks for no data and the files are only stored.
    const std::vector<Case> cases{
        {"pages/page.png", AsText(PngBytes(4, testsupport::kRed)), "Image"},
        {"pages/photo.jpg", "jpeg bytes", "Image"},
        {"vo/hello.mp3", Mp3Bytes(), "Audio"},
        {"film/clip.mp4", "mp4 bytes", "Video"},
        {"JSONs/Catalogue.json", R"({"Name":"Animals"})", "Data"},
    };
    for (const Case& c : cases) {
        const std::string url = Serve(c.path, c.body);
        Heard<VideoList> heard;
        // Any request operation fills the cache; what it delivers is looked at elsewhere.
        Files().GetVideo(heard.OnComplete(), nullptr, heard.OnFail(), nullptr, false, {url});
        ASSERT_TRUE(RunUntil([&] { return heard.Ended(); })) << c.path;
        ASSERT_EQ(heard.failures, 0) << c.path;

        // The expected name is rebuilt here from what UrlPath leaves of the address, not from the
        // whole address as older names were. For "vo/hello.mp3" the file is expected at
        // Save/Audio, named by the identifier followed by ".mp3".
        const std::string id = Utilities::GenerateUniqueId(std::string(UrlPath(AbsoluteUrl(url))));
        const std::string format = FileManager::GetFileFormat(url);
        const fs::path expected = _root / "Save" / c.folder / (id + "." + format);
        EXPECT_EQ(FileManager::GetFilePath(url), expected) << c.path;
        EXPECT_TRUE(FileManager::IsFileDownloaded(url)) << c.path;
        // Data is read back through LoadJsonData with its key, folder and extension, the same
        // three parts that LocateDownloadedFile has to report. The other kinds are compared byte
        // for byte with what was served.
        if (std::string(c.folder) == "Data") {
            // Data goes through the checksummed text store, with its checksum entry.
            EXPECT_EQ(Utilities::LoadJsonData(id, expected.parent_path(), ".json"), c.body);
            EXPECT_TRUE(engine::PreferenceStore::Default().HasKey(id + "MD5"));
            auto stored = LocalDataManager::LocateDownloadedFile(url);
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->folder, expected.parent_path());
            EXPECT_EQ(stored->key, id);
            EXPECT_EQ(stored->extension, ".json");
        } else {
            EXPECT_EQ(testsupport::AsText(*engine::AtomicFile::Read(expected)), c.body) << c.path;
        }
        // The random query keeps caches on the way out, and is no part of the name.
        const auto log = Server().AccessLog();
        // Guards the call to back() below, which is undefined on an empty log.
        ASSERT_FALSE(log.empty());
        // The pattern has to match the whole target, so exactly one upper-case hexadecimal digit
        // may follow "?p=", as in "/vo/hello.mp3?p=7".
        EXPECT_THAT(log.back().target, testing::MatchesRegex(".*\\?p=[0-9A-F]")) << c.path;
    }
    EXPECT_FALSE(LocalDataManager::LocateDownloadedFile(Server().Url("/JSONs/Missing.json")).has_value());
}

TEST_F(FileManagerTest, EachOperationDeliversItsKindOfContents) {
    const std::string data = Serve("JSONs/Catalogue.json", R"({"Name":"Animals"})");
    const std::string video = Serve("film/clip.mp4", "mp4 bytes");
    const std::string picture = Serve("pages/page.png", AsText(PngBytes(4, testsupport::kBlue)));
    const std::string audio = Serve("vo/hello.mp3", Mp3Bytes());
    // Downloaded the first time, answered from the cache the second.
    for (bool cached : {false, true}) {
        Heard<DataList> texts;
        Heard<VideoList> videos;
        Heard<ImageList> images;
        Heard<AudioList> clips;
        // The loop variable doubles as the expected return value: false in the first round, when a
        // download has to start, and true in the second. All four requests are made before any
        // waiting, so in the first round four batches are in flight together.
        EXPECT_EQ(Files().GetData(texts.OnComplete(), nullptr, texts.OnFail(), nullptr, true, {data}), cached);
        EXPECT_EQ(Files().GetVideo(videos.OnComplete(), nullptr, videos.OnFail(), nullptr, true, {video}), cached);
        EXPECT_EQ(Files().GetImage(images.OnComplete(), nullptr, images.OnFail(), nullptr, true, {picture}), cached);
        EXPECT_EQ(Files().GetAudio(clips.OnComplete(), nullptr, clips.OnFail(), nullptr, true, {audio}), cached);
        ASSERT_TRUE(RunUntil([&] { return texts.Ended() && videos.Ended() && images.Ended() && clips.Ended(); }));

        ASSERT_THAT(texts.completions, ElementsAre(testing::Optional(ElementsAre(std::optional<std::string>(R"({"Name":"Animals"})")))));
        ASSERT_THAT(videos.completions,
                    ElementsAre(testing::Optional(ElementsAre("file://" + FileManager::GetFilePath(video).string()))));
        ASSERT_EQ(images.completions.size(), 1u);
        ASSERT_EQ(images.completions[0]->size(), 1u);
        EXPECT_EQ(PixelOf(images.completions[0]->front()), testsupport::kBlue);
        // A picture is named after its file without the extension, "page" for page.png, whereas a
        // clip carries the file identifier as its name.
        EXPECT_EQ(images.completions[0]->front()->GetName(), "page");
        ASSERT_EQ(clips.completions.size(), 1u);
        ASSERT_EQ(clips.completions[0]->size(), 1u);
        EXPECT_EQ(clips.completions[0]->front()->Name(), FileManager::GetFileId(audio));
        // Four frames of 1152 samples at 44100 Hz last 4608 / 44100, about 0.104 seconds. The
        // tolerance of 0.03 is a little more than one frame, about 0.026 seconds.
        EXPECT_NEAR(clips.completions[0]->front()->Length(), 4 * 1152 / 44100.0, 0.03);
    }
    // Two rounds but one request: the second round was served from the cache and did not go back
    // to the server.
    EXPECT_EQ(Server().CountRequests("/JSONs/Catalogue.json"), 1);
    EXPECT_EQ(Server().CountRequests("/vo/hello.mp3"), 1);
}

// With needData false the two routes end differently. After a download the completion carries a
// list with nothing in it; from the cache it carries no list at all. Callers that dereference the
// result have to allow for the second case.
TEST_F(FileManagerTest, WithoutDataCallersHearNoneFromTheCacheAndAnEmptyListAfterADownload) {
    const std::string url = Serve("pages/page.png", AsText(PngBytes(4, testsupport::kRed)));
    Heard<ImageList> downloaded;
    EXPECT_FALSE(GetImages(downloaded, {url}, nullptr, false));
    ASSERT_TRUE(RunUntil([&] { return downloaded.Ended(); }));
    Heard<ImageList> cached;
    EXPECT_TRUE(GetImages(cached, {url}, nullptr, false));

    EXPECT_THAT(downloaded.completions, ElementsAre(testing::Optional(IsEmpty())));
    EXPECT_THAT(cached.completions, ElementsAre(std::nullopt));
}

TEST_F(FileManagerTest, CachedPicturesAnswerAtOnceWithoutTheNetwork) {
    const std::vector<engine::Color> colors{testsupport::kRed, testsupport::kGreen, testsupport::kBlue};
    std::vector<std::string> urls;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        urls.push_back("https://cdn.example.org/pages/p" + std::to_string(i) + ".png");
        Cache(urls.back(), AsText(PngBytes(4, colors[i])));
    }
    // Being offline rules out a download, so a true result below can come only from the files just
    // placed in the cache.
    engine::Reachability::SetOverride(false);

    Heard<ImageList> heard;
    // No frame runs between this call and the checks, which shows that progress and completion
    // were both reported before it returned. Progress goes straight to 100, without a zero first.
    EXPECT_TRUE(GetImages(heard, urls));

    EXPECT_THAT(heard.progress, ElementsAre(100.0f));
    ASSERT_EQ(heard.completions.size(), 1u);
    ASSERT_EQ(heard.completions[0]->size(), 3u);
    for (std::size_t i = 0; i < colors.size(); ++i) EXPECT_EQ(PixelOf((*heard.completions[0])[i]), colors[i]);
    EXPECT_TRUE(FileManager::CurrentDownloads.empty());
}

TEST_F(FileManagerTest, OnlyMissingFilesAreFetchedAndTheListKeepsRequestOrder) {
    const std::string first = Serve("pages/first.png", AsText(PngBytes(4, testsupport::kRed)));
    const std::string missing = Serve("pages/missing.png", AsText(PngBytes(4, testsupport::kGreen)));
    const std::string last = Serve("pages/last.png", AsText(PngBytes(4, testsupport::kBlue)));
    // The first and last pictures are on the server as well as in the cache. Fetching them would
    // therefore succeed and go unnoticed in the delivered list; the size of the access log is what
    // shows that they were left alone.
    Cache(first, AsText(PngBytes(4, testsupport::kRed)));
    Cache(last, AsText(PngBytes(4, testsupport::kBlue)));

    Heard<ImageList> heard;
    EXPECT_FALSE(GetImages(heard, {first, missing, last}));
    ASSERT_TRUE(RunUntil([&] { return heard.Ended(); }));

    ASSERT_EQ(heard.completions.size(), 1u);
    const ImageList& images = *heard.completions[0];
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(PixelOf(images[0]), testsupport::kRed);
    EXPECT_EQ(PixelOf(images[1]), testsupport::kGreen);
    EXPECT_EQ(PixelOf(images[2]), testsupport::kBlue);
    // Waiting for the log entry comes first, because nginx writes it after the answer has gone
    // out. Counting straight away could find the log still empty.
    ASSERT_TRUE(Server().WaitForRequests("/pages/missing.png", 1));
    EXPECT_EQ(Server().AccessLog().size(), 1u);
}

// Hundreds of files at once are found through a listing of their folder: each answer must be the
// one a single request gives, for a file under its name, under its older name and behind a link.
TEST_F(FileManagerTest, AHugeBatchFindsItsCachedFilesAsOneFileRequestsDo) {
    // Offline, a file that the lookup misses cannot be fetched instead, so one wrong answer among
    // the 300 makes the whole request fail.
    engine::Reachability::SetOverride(false);
    std::vector<std::string> urls;
    for (int i = 0; i < 300; ++i) urls.push_back("http://127.0.0.1:47811/big/page" + std::to_string(i) + ".png");
    const fs::path folder = _root / "Save" / "Image";
    // Starts at 2 because the first two addresses are set up by hand: number 0 gets a file named
    // after its whole address, and number 1 a symbolic link to a picture outside the cache folder.
    for (std::size_t i = 2; i < urls.size(); ++i) Cache(urls[i], AsText(PngBytes(1, testsupport::kRed)));
    testsupport::WriteFile(folder / (Utilities::GenerateUniqueId(urls[0]) + ".png"), AsText(PngBytes(1, testsupport::kRed)));
    testsupport::WriteFile(_root / "elsewhere.png", AsText(PngBytes(1, testsupport::kRed)));
    fs::create_symlink(_root / "elsewhere.png", folder / (FileManager::GetFileId(urls[1]) + ".png"));

    Heard<ImageList> cached;
    EXPECT_TRUE(GetImages(cached, urls, nullptr, false)) << "every file is there, one under its older name";
    EXPECT_TRUE(fs::is_regular_file(FileManager::GetFilePath(urls[0]))) << "the older name was taken up";

    // One file gone: offline, the batch cannot be served.
    fs::remove(FileManager::GetFilePath(urls[150]));
    // A fresh Heard, so the completion of the first request cannot hide a wrong one here. With 299
    // of 300 files present the request still fails as a whole, with one failure and no partial
    // list.
    Heard<ImageList> missing;
    EXPECT_FALSE(GetImages(missing, urls, nullptr, false));
    EXPECT_EQ(missing.failures, 1);
    EXPECT_TRUE(missing.completions.empty());
}

TEST_F(FileManagerTest, RequestsThatCannotBeServedFailAtOnce) {
    const std::string missing = Serve("pages/page.png", AsText(PngBytes(4, testsupport::kRed)));
    struct Case {
        const char* name;
        std::vector<std::string> urls;
        bool offline;
    };
    // In the second case the first address could be served and the second could not. The request
    // is refused as a whole, and the empty access log at the end shows that the good file was not
    // fetched either.
    const std::vector<Case> cases{
        {"empty request", {}, false},
        {"a kind that is not served", {missing, "https://cdn.example.org/page.jpeg"}, false},
        {"no format at all", {"https://cdn.example.org/page"}, false},
        {"missing file and no network", {"https://cdn.example.org/page.png"}, true},
    };
    for (const Case& c : cases) {
        // The override is set in each round, since it would otherwise carry over from the case
        // before. nullopt hands the answer back to the device's own network state.
        engine::Reachability::SetOverride(c.offline ? std::optional<bool>(false) : std::nullopt);
        Heard<ImageList> heard;
        // The failure has to arrive within the call, as no frame runs before the checks. Nothing
        // may be left behind either: a leftover batch or owner reference would be met by later
        // requests.
        EXPECT_FALSE(GetImages(heard, c.urls, MakeOwner())) << c.name;
        EXPECT_EQ(heard.failures, 1) << c.name;
        EXPECT_THAT(heard.completions, IsEmpty()) << c.name;
        EXPECT_TRUE(FileManager::CurrentDownloads.empty()) << c.name;
        EXPECT_TRUE(FileManager::DownloadReferences.empty()) << c.name;
    }
    // Gives a wrongly started transfer the chance to reach the server before the log is checked.
    engine.RunFrames(5);
    EXPECT_THAT(Server().AccessLog(), IsEmpty());
}

TEST_F(FileManagerTest, EqualRequestsShareOneBatchAndOneHttpRequest) {
    const std::string url = Serve("slow/page.png", testsupport::PaddedPng(testsupport::kRed));
    Heard<ImageList> first;
    Heard<ImageList> second;
    std::vector<std::string> order;
    // Written out instead of using OnComplete(), so that both callbacks can also note their turn
    // in one shared list. Callers who share a batch are answered in the order they joined.
    Files().GetImage(
        [&](const std::optional<ImageList>& list) {
            order.push_back("first");
            first.completions.push_back(list);
        },
        MakeOwner("A"), first.OnFail(), first.OnProgress(), true, {url});
    // Gets the first transfer under way before the second caller joins. At 2 KB/s the padded
    // picture, over 3000 bytes long, is still downloading after two frames.
    engine.RunFrames(2);
    EXPECT_TRUE(FileManager::IsDownloadInitiated({url}));
    Files().GetImage(
        [&](const std::optional<ImageList>& list) {
            order.push_back("second");
            second.completions.push_back(list);
        },
        MakeOwner("B"), second.OnFail(), second.OnProgress(), true, {url});
    EXPECT_EQ(FileManager::CurrentDownloads.size(), 1u);
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_THAT(order, ElementsAre("first", "second"));
    ASSERT_EQ(first.completions.size(), 1u);
    ASSERT_EQ(second.completions.size(), 1u);
    // One decoded picture for both.
    EXPECT_EQ(first.completions[0]->front(), second.completions[0]->front());
    EXPECT_EQ(PixelOf(first.completions[0]->front()), testsupport::kRed);
    EXPECT_EQ(first.progress.back(), 100);
    EXPECT_EQ(second.progress.back(), 100);
    EXPECT_FALSE(FileManager::IsDownloadInitiated({url}));
    EXPECT_TRUE(FileManager::DownloadReferences.empty());
    ASSERT_TRUE(Server().WaitForRequests("/slow/page.png", 1));
    EXPECT_EQ(Server().CountRequests("/slow/page.png"), 1);
}

// Both callers share one batch, but the failure callback that runs is the one given last. The
// first caller still receives the progress value 0, which is its one sign that the batch has
// ended.
TEST_F(FileManagerTest, OnlyTheLastJoinerHearsOfAFailure) {
    const std::string url = Server().Url("/slow/missing.png");
    Heard<ImageList> first;
    Heard<ImageList> second;
    GetImages(first, {url}, MakeOwner("A"));
    GetImages(second, {url}, MakeOwner("B"));
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_EQ(first.failures, 0);
    EXPECT_EQ(second.failures, 1);
    EXPECT_THAT(first.completions, IsEmpty());
    EXPECT_THAT(second.completions, IsEmpty());
    EXPECT_EQ(first.progress.back(), 0);
    // The logged address has a random query after it, so the line is matched by its beginning and
    // its end. A count of one also shows that the two callers caused a single failed download.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [&](const std::string& line) {
                                return line.starts_with("Download Failed for Url ->  " + url + "?p=") &&
                                       line.ends_with("  , Error  -> HTTP 404");
                            }),
              1);
}

TEST_F(FileManagerTest, AFailingRequestAbortsItsBatchAndKeepsWhatWasStored) {
    const std::string quick = Serve("pages/quick.png", AsText(PngBytes(4, testsupport::kRed)));
    // At 2 KB/s these 200000 bytes need over a minute and a half, longer than the 60 seconds
    // RunUntil allows. The batch can therefore end in time only because the broken picture fails
    // and the slow transfer is aborted.
    const std::string slow = Serve("slow/big.png", std::string(200000, 'x'));
    const std::string broken = Server().Url("/broken.png");
    Heard<ImageList> heard;
    GetImages(heard, {quick, slow, broken});
    ASSERT_TRUE(RunUntil([&] { return heard.Ended(); }));

    EXPECT_EQ(heard.failures, 1);
    EXPECT_THAT(heard.completions, IsEmpty());
    EXPECT_EQ(heard.progress.back(), 0);
    EXPECT_TRUE(FileManager::IsFileDownloaded(quick));
    EXPECT_FALSE(FileManager::IsFileDownloaded(slow));
    EXPECT_EQ(engine::HttpClient::ActiveCount(), 0u) << "the slow transfer was aborted";
    EXPECT_TRUE(FileManager::CurrentDownloads.empty());
}

// The transfers run on a thread of their own and the files are written by workers: a failure that
// arrives while hundreds of files are being stored must still end the batch once, on the main
// thread, with every file in the cache whole and none half-written.
TEST_F(FileManagerTest, AFailureAmidFilesBeingStoredEndsTheBatchOnceOnTheMainThread) {
    std::vector<std::string> urls;
    std::vector<std::string> bodies;
    for (int i = 0; i < 400; ++i) {
        // Picture size and padding vary with the index: page 10 is a 4 by 4 picture followed by 10
        // extra bytes. The comparison at the end can then notice a file that is cut short or holds
        // another page's contents.
        bodies.push_back(AsText(PngBytes(1 + i % 7, testsupport::kGreen)) + std::string(static_cast<std::size_t>(i), 'x'));
        urls.push_back(Serve("stored/page" + std::to_string(i) + ".png", bodies.back()));
    }
    // Inserted after the loop, so from position 250 on `urls` is one ahead of `bodies`. The check
    // at the end rebuilds each address from its index rather than reading `urls`.
    urls.insert(urls.begin() + 250, Server().Url("/broken.png"));
    const std::thread::id mainThread = std::this_thread::get_id();
    int offMain = 0;
    Heard<ImageList> heard;
    Files().GetImage(
        [&](const std::optional<ImageList>& list) {
            // The comparison adds 1 when the callback runs on another thread and 0 otherwise, so
            // one counter covers all three callbacks.
            offMain += std::this_thread::get_id() != mainThread;
            heard.completions.push_back(list);
        },
        nullptr,
        [&] {
            offMain += std::this_thread::get_id() != mainThread;
            ++heard.failures;
        },
        [&](float value) {
            offMain += std::this_thread::get_id() != mainThread;
            heard.progress.push_back(value);
        },
        false, urls);
    ASSERT_TRUE(RunUntil([&] { return heard.Ended(); }));
    // The batch has ended, but results from workers or transfers could still come in. These frames
    // and the wait give them time to, so that a second failure, a late completion or a leftover
    // file would show in the checks below.
    engine.RunFrames(30);
    engine::HttpClient::WaitForActivity(std::chrono::milliseconds(50));
    engine.RunFrames(30);

    EXPECT_EQ(heard.failures, 1);
    EXPECT_THAT(heard.completions, IsEmpty());
    EXPECT_EQ(heard.progress.back(), 0);
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(engine::HttpClient::ActiveCount(), 0u);
    EXPECT_TRUE(FileManager::CurrentDownloads.empty());
    std::size_t stored = 0;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const std::string& url = Server().Url("/stored/page" + std::to_string(i) + ".png");
        // How many pages were stored before the failure depends on timing, so missing ones are
        // passed over. Those that count as downloaded have to match their bodies in full.
        if (!FileManager::IsFileDownloaded(url)) continue;
        ++stored;
        EXPECT_EQ(AsText(*engine::AtomicFile::Read(FileManager::GetFilePath(url))), bodies[i]) << url;
    }
    EXPECT_GT(stored, 0u) << "what arrived before the failure stays";
    // Counts everything in the folder, whatever its name. A temporary file left next to the
    // finished ones would make the listing longer than the number of stored pages.
    EXPECT_EQ(FileNames(_root / "Save" / "Image").size(), stored) << "no half-written file beside them";
}

TEST_F(FileManagerTest, CancellingFailsTheBatchWithProgressZero) {
    const std::string url = Serve("slow/page.png", std::string(200000, 'x'));
    EXPECT_FALSE(FileManager::CancelDownload({url})) << "nothing in flight";
    EXPECT_FALSE(FileManager::CancelDownload({}));
    Heard<ImageList> heard;
    GetImages(heard, {url}, MakeOwner());
    engine.RunFrames(3);

    // Cancelling calls the failure callback before it returns: no frame runs between this line and
    // the checks. Callers have to expect their own callback to be entered from inside the cancel.
    EXPECT_TRUE(FileManager::CancelDownload({url}));

    EXPECT_EQ(heard.failures, 1);
    EXPECT_EQ(heard.progress.back(), 0);
    EXPECT_FALSE(FileManager::IsDownloadInitiated({url}));
    EXPECT_FALSE(FileManager::CancelDownload({url}));
    EXPECT_EQ(engine::HttpClient::ActiveCount(), 0u);
    // After more frames the failure count is still one, so the aborted transfer does not report a
    // second time.
    engine.RunFrames(10);
    EXPECT_EQ(heard.failures, 1);
    EXPECT_THAT(heard.completions, IsEmpty());
    EXPECT_THAT(FileNames(_root / "Save" / "Image"), IsEmpty());
}

// Progress is the mean over the batch's files in whole numbers. With the quick file at 100 and the
// slow one at 40, it is (100 + 40) / 2 = 70. It may repeat a value but does not go back, and the
// slow file takes long enough for such middle values to be reported.
TEST_F(FileManagerTest, ProgressRunsFromTheRequestsToOneHundred) {
    const std::string quick = Serve("pages/quick.png", AsText(PngBytes(4, testsupport::kRed)));
    const std::string slow = Serve("slow/page.png", testsupport::PaddedPng(testsupport::kRed));
    Heard<ImageList> heard;
    GetImages(heard, {quick, slow});
    ASSERT_TRUE(RunUntil([&] { return heard.Ended(); }));

    ASSERT_FALSE(heard.progress.empty());
    EXPECT_EQ(heard.progress.front(), 0) << "both requests were sent before the first report";
    EXPECT_EQ(heard.progress.back(), 100);
    for (std::size_t i = 0; i < heard.progress.size(); ++i) {
        EXPECT_EQ(heard.progress[i], static_cast<int>(heard.progress[i])) << "whole numbers";
        if (i > 0) {
            EXPECT_GE(heard.progress[i], heard.progress[i - 1]);
        }
    }
    // With the quick file done and the slow one on its way, the mean sits between half and all.
    EXPECT_TRUE(std::any_of(heard.progress.begin(), heard.progress.end(), [](float p) { return p >= 50 && p < 100; }));
}

TEST_F(FileManagerTest, ALongBatchKeepsABoundedWindowInFlightAndFetchesEachFileOnce) {
    // More than twice the limit, so the window has to be refilled as transfers finish. With a
    // limit of 50 this would be 137 files. A batch that started one window and stopped would not
    // complete.
    const std::size_t files = 2 * FMDownloadObject::MaxInFlight + 37;
    std::vector<std::string> urls;
    for (std::size_t i = 0; i < files; ++i)
        urls.push_back(Serve("many/page" + std::to_string(i) + ".png", AsText(PngBytes(1, testsupport::kRed))));
    // A file listed twice is still one download.
    urls.push_back(urls[5]);
    Heard<ImageList> heard;
    EXPECT_FALSE(GetImages(heard, urls, nullptr, false));
    // The first reading is taken right after the call, and RunUntil evaluates its condition before
    // each frame, so the later ones follow every round of finished and newly started transfers.
    std::size_t widest = engine::HttpClient::ActiveCount();
    ASSERT_TRUE(RunUntil([&] {
        widest = std::max(widest, engine::HttpClient::ActiveCount());
        return heard.Ended();
    }));

    EXPECT_EQ(widest, FMDownloadObject::MaxInFlight) << "the window was filled and never exceeded";
    ASSERT_EQ(heard.failures, 0);
    ASSERT_EQ(heard.completions.size(), 1u);
    EXPECT_THAT(*heard.completions[0], IsEmpty()) << "nobody asked for the pictures";
    for (const std::string& url : urls) EXPECT_TRUE(FileManager::IsFileDownloaded(url)) << url;
    // LoadImageFromCache2 gives null although the file is on disk, so downloading without asking
    // for data does not fill memory with decoded pictures.
    EXPECT_EQ(FileManager::LoadImageFromCache2(urls[0]), nullptr) << "nothing was kept decoded";
    // nginx logs a request just after its answer: the log is read until it holds them all, once
    // each time, as thousands of lines read once a file would take longer than the downloads.
    std::vector<testsupport::NginxServer::LogEntry> log;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition reads the log and compares its size in one step. The loop stops once there is
    // a line per file, or after ten seconds, in which case the counts below fail instead of the
    // test hanging.
    while ((log = Server().AccessLog()).size() < files && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::map<std::string, int> fetched;
    // Counted by path, which leaves out the random query. Keyed by the full target, two downloads
    // of one file could pass as two different files.
    for (const auto& entry : log) ++fetched[entry.path];
    for (std::size_t i = 0; i < files; ++i) EXPECT_EQ(fetched["/many/page" + std::to_string(i) + ".png"], 1) << i;
    // There are files + 1 addresses in the request but only this many log lines, so the repeated
    // address caused no second download.
    EXPECT_EQ(log.size(), files);
    EXPECT_EQ(heard.progress.front(), 0);
    EXPECT_EQ(heard.progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(heard.progress.begin(), heard.progress.end()));
    EXPECT_TRUE(FileManager::CurrentDownloads.empty());
}

TEST_F(FileManagerTest, AGoneOwnerHearsNothingWhileOthersAndTheCacheStillDo) {
    const std::string url = Serve("slow/page.png", testsupport::PaddedPng(testsupport::kRed));
    Owner* leaving = MakeOwner("Leaving");
    Owner* staying = MakeOwner("Staying");
    Heard<ImageList> gone;
    Heard<ImageList> kept;
    GetImages(gone, {url}, leaving);
    GetImages(kept, {url}, staying);
    engine.RunFrames(2);
    const std::size_t progressBefore = gone.progress.size();

    // The reference is removed while the owner still exists; the scene object goes only
    // afterwards. The batch itself carries on, since the other owner still waits for it and the
    // file is still wanted in the cache.
    FileManager::RemoveReference(leaving, nullptr);
    engine::Destroy(&leaving->GetSceneObject());
    // Waits for the batches to be gone instead of for `gone.Ended()`, which would not become true:
    // a removed owner hears neither completion nor failure.
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_THAT(gone.completions, IsEmpty());
    EXPECT_EQ(gone.progress.size(), progressBefore);
    ASSERT_EQ(kept.completions.size(), 1u);
    EXPECT_EQ(PixelOf(kept.completions[0]->front()), testsupport::kRed);
    EXPECT_TRUE(FileManager::IsFileDownloaded(url));
    EXPECT_TRUE(FileManager::DownloadReferences.empty());
}

TEST_F(FileManagerTest, AnOwnersOtherBatchesStaySilencedAfterOneOfThemEnds) {
    const std::string quick = Serve("pages/quick.png", AsText(PngBytes(4, testsupport::kRed)));
    const std::string slow = Serve("slow/page.png", testsupport::PaddedPng(testsupport::kRed));
    Owner* owner = MakeOwner();
    Heard<ImageList> quickHeard;
    Heard<ImageList> slowHeard;
    GetImages(quickHeard, {quick}, owner);
    GetImages(slowHeard, {slow}, owner);
    ASSERT_TRUE(RunUntil([&] { return quickHeard.Ended(); }));
    // Makes sure that the slow batch is still running. Had it finished already, its completion
    // would have been heard before the reference was removed.
    ASSERT_TRUE(FileManager::IsDownloadInitiated({slow}));

    // One call has to silence the owner in the batch that remains. This fails if the end of the
    // quick batch made the manager forget the owner altogether.
    FileManager::RemoveReference(owner, nullptr);
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_THAT(slowHeard.completions, IsEmpty());
    EXPECT_TRUE(FileManager::IsFileDownloaded(slow));
}

TEST_F(FileManagerTest, ATruncatedTransferLeavesNoCachedFile) {
    const std::string url = Serve("slow/page.png", std::string(200000, 'x'));
    // Far above 2 KB/s, so the trickle counts as stalled after a second and is cut off.
    engine::HttpOptions options;
    options.lowSpeedLimit = 100000;
    options.lowSpeedTime = std::chrono::seconds(1);
    // Has to come before the request so that its transfer starts with these limits. The fixture
    // puts the default options back afterwards.
    engine::HttpClient::SetOptions(options);
    Heard<ImageList> heard;
    GetImages(heard, {url});
    // Bytes arrive, yet the picture does not count as cached before it is whole.
    ASSERT_TRUE(RunUntil([&] {
        // An empty map is tested first because begin() may not be dereferenced then. It also ends
        // the wait if the batch fails early, and the assertion that follows tells the two outcomes
        // apart.
        return FileManager::CurrentDownloads.empty() ||
               FileManager::CurrentDownloads.begin()->second->Requests.front()->DownloadedBytes() > 0;
    }));
    ASSERT_FALSE(FileManager::CurrentDownloads.empty());
    EXPECT_FALSE(FileManager::IsFileDownloaded(url));
    ASSERT_TRUE(RunUntil([&] { return heard.Ended(); }));

    EXPECT_EQ(heard.failures, 1);
    EXPECT_FALSE(FileManager::IsFileDownloaded(url));
    EXPECT_THAT(FileNames(_root / "Save" / "Image"), IsEmpty()) << "no partial file either";
}

TEST_F(FileManagerTest, PartialFilesLeftByACrashAreRemovedAtStart) {
    const fs::path images = _root / "Save" / "Image";
    // The leftover has the look of a temporary file: a leading dot, the final name, a random part
    // and ".part". The whole picture next to it must survive.
    testsupport::WriteFile(images / ".123.png.AbC123.part", "half a picture");
    testsupport::WriteFile(images / "123.png", "a whole picture");

    // Obtaining the manager is the only action, so the clean-up has to happen at that point,
    // before any request is made.
    Files();

    EXPECT_THAT(FileNames(images), ElementsAre("123.png"));
}

TEST_F(FileManagerTest, AudioThatCannotBeLoadedIsLeftOutAndNotKept) {
    const std::string bad = Serve("vo/bad.mp3", "<html>not audio at all</html>");
    const std::string good = Serve("vo/good.mp3", Mp3Bytes());
    // Each round downloads the bad file anew, since the first did not keep it.
    for (int round = 1; round <= 2; ++round) {
        Heard<AudioList> heard;
        // Two addresses are asked for and one clip comes back, without a failure. The list may
        // thus be shorter than the request, and a caller cannot match clips to addresses by
        // position; the clip's name tells which file it is.
        Files().GetAudio(heard.OnComplete(), nullptr, heard.OnFail(), nullptr, true, {good, bad});
        ASSERT_TRUE(RunUntil([&] { return heard.Ended(); })) << "round " << round;
        EXPECT_EQ(heard.failures, 0) << "round " << round;
        ASSERT_EQ(heard.completions.size(), 1u) << "round " << round;
        ASSERT_EQ(heard.completions[0]->size(), 1u) << "round " << round;
        EXPECT_EQ(heard.completions[0]->front()->Name(), FileManager::GetFileId(good));
        EXPECT_FALSE(FileManager::IsFileDownloaded(bad)) << "round " << round;
        EXPECT_TRUE(FileManager::IsFileDownloaded(good));
        // The count grows with the round, since the bad file is fetched again each time, while the
        // good one stays at a single request.
        EXPECT_EQ(Server().CountRequests("/vo/bad.mp3"), round);
        EXPECT_EQ(Server().CountRequests("/vo/good.mp3"), 1);
        EXPECT_EQ(CountLog("Cannot load the audio of " + bad), round);
    }
    EXPECT_TRUE(FileManager::CurrentDownloads.empty());
}

TEST_F(FileManagerTest, StoredDataThatFailsItsChecksumIsDeliveredAsNone) {
    const std::string url = Serve("JSONs/Catalogue.json", R"({"Name":"Animals"})");
    Heard<DataList> first;
    Files().GetData(first.OnComplete(), nullptr, first.OnFail(), nullptr, true, {url});
    ASSERT_TRUE(RunUntil([&] { return first.Ended(); }));
    // Removes only the checksum entry; the stored text stays on disk unchanged. The text can then
    // no longer be verified.
    engine::PreferenceStore::Default().DeleteKey(FileManager::GetFileId(url) + "MD5");

    Heard<DataList> second;
    EXPECT_TRUE(Files().GetData(second.OnComplete(), nullptr, second.OnFail(), nullptr, true, {url}));
    // The request still counts as answered from the cache. The failed check shows one level
    // deeper: the completion has a list with one element, and that element is nullopt.
    EXPECT_THAT(second.completions, ElementsAre(testing::Optional(ElementsAre(std::nullopt))));
}

TEST_F(FileManagerTest, RemovingAFolderOrAFileTakesOnlyThat) {
    const std::string data = "https://cdn.example.org/JSONs/a.json";
    const std::string picture = "https://cdn.example.org/pages/a.png";
    Cache(data, "{}");
    Cache(picture, "png");
    Cache("https://cdn.example.org/pages/b.png", "png");

    FileManager::RemoveFolder(EFileType::Data);
    FileManager::RemoveFile(picture);

    EXPECT_FALSE(fs::exists(_root / "Save" / "Data"));
    EXPECT_FALSE(FileManager::IsFileDownloaded(data));
    EXPECT_FALSE(FileManager::IsFileDownloaded(picture));
    EXPECT_TRUE(FileManager::IsFileDownloaded("https://cdn.example.org/pages/b.png"));
    // An empty list counts as downloaded, as there is no file in it that could be missing. A
    // request for an empty list fails all the same.
    EXPECT_TRUE(FileManager::IsFileDownloaded(std::vector<std::string>{}));
}

}  // namespace
}  // namespace wobblo

namespace wobblo {
namespace {

// A cache filled by a version that named files after the whole address keeps serving: a document
// with its checksum, and a picture, are found under today's names without a network.
TEST_F(FileManagerTest, FilesCachedUnderTheirOlderNamesAreStillServed) {
    engine::Reachability::SetOverride(false);
    const std::string data = "http://127.0.0.1:47811/JSONs/Catalogue.json";
    const std::string picture = "http://127.0.0.1:47811/pages/cat.png";
    // The older identifier is made from the whole address, today's from its path. The two differ,
    // so the lookup has to try the older one when no file exists under the new one.
    const std::string older = Utilities::GenerateUniqueId(std::string(data));
    Utilities::SaveJson(R"({"Name":"Animals"})", older, _root / "Save" / "Data", ".json");
    testsupport::WriteFile(_root / "Save" / "Image" / (Utilities::GenerateUniqueId(std::string(picture)) + ".png"),
              AsText(PngBytes(4, testsupport::kRed)));

    Heard<DataList> texts;
    EXPECT_TRUE(Files().GetData(texts.OnComplete(), nullptr, texts.OnFail(), nullptr, true, {data}));
    EXPECT_THAT(texts.completions, ElementsAre(testing::Optional(ElementsAre(std::optional<std::string>(R"({"Name":"Animals"})")))));
    // The checksum entry under the older key is gone, so taking up a document moves its entry
    // along with the file. Moving the file alone would make the check fail and deliver none.
    EXPECT_FALSE(engine::PreferenceStore::Default().HasKey(older + "MD5"));
    EXPECT_TRUE(fs::is_regular_file(FileManager::GetFilePath(data)));
    Heard<ImageList> images;
    EXPECT_TRUE(Files().GetImage(images.OnComplete(), nullptr, images.OnFail(), nullptr, true, {picture}));
    ASSERT_EQ(images.completions.size(), 1u);
    EXPECT_TRUE(images.completions[0] && images.completions[0]->front());
    // One name in the folder means that the older file was renamed, not copied.
    EXPECT_EQ(FileNames(_root / "Save" / "Image"), std::vector<std::string>{FileManager::GetFileId(picture) + ".png"});

    // A picture the child saved under the address as the catalogue wrote it is not a download.
    const std::string written = "HTTP://127.0.0.1:47811/pages/dog.jpg";
    // The identifier is made here from the address exactly as written, with its scheme in
    // capitals. The lookup must not try that spelling as an older name, or the saved painting
    // would pass for the downloaded photo.
    testsupport::WriteFile(_root / "Save" / "Image" / (Utilities::GenerateUniqueId(written) + ".jpg"), "painting");
    EXPECT_FALSE(FileManager::IsFileDownloaded(written));

    // Removing a file removes an older name of it too, so it is fetched anew.
    testsupport::WriteFile(_root / "Save" / "Image" / (Utilities::GenerateUniqueId(std::string(picture)) + ".png"), "old");
    // Both names exist at this point: today's from the request above and the older one just
    // written. Were only the first removed, the next lookup would take up the older file and the
    // picture would still count as downloaded.
    FileManager::RemoveFile(picture);
    EXPECT_FALSE(FileManager::IsFileDownloaded(picture));
}

}  // namespace
}  // namespace wobblo
