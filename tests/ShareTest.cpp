/*
 * Checks sharing a result from end to end: filling the message, building a target's page address,
 * opening it through a recording browser, writing the picture and telling the player where it
 * lies. The first tests call functions and small objects directly with tables of input. The
 * ShareScreen tests run the whole game, press buttons by name and step frames before looking at
 * dialogs and slides. They read the outcome from the addresses the browser kept, the analytics
 * events and a trace file of JSON lines. Order matters: the trace must be open before the presses
 * it should hold, and a dialog is closed before the next press.
 */
#include "PlayStart.h"
#include "ResultHarness.h"

#include "core/AlertManager.h"
#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "play/BlockManager.h"
#include "play/TileFaces.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/FixedLanguage.h"
#include "platform/Picture.h"
#include "platform/RecordingBrowser.h"
#include "platform/TracedBrowser.h"
#include "platform/WebShare.h"
#include "core/Config.h"
#include "widgets/PopupCurve.h"
#include "scenes/SharePicture.h"
#include "ui/ShareManager.h"
#include "ui/ShareGallery.h"
#include "ui/ShareUI.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using result_test::ResultScreen;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact, which the PNG comparison needs. A file that cannot be opened
// reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(ShareMessage, EveryPlaceholderIsReplacedAndNothingElse)
{
    struct Case {
        const char* text;
        const char* score;
        const char* expected;
    };
    // A placeholder may occur more than once, so "{N}{N}" with 7 gives "77". Matching is exact:
    // lower-case names and an unclosed "{N" stay as they were typed.
    const Case cases[] = {
        {"I scored {N} points! {URL}", "12345", "I scored 12345 points! https://x.test/p"},
        {"{N}{N} at {URL} and {URL}", "7", "77 at https://x.test/p and https://x.test/p"},
        {"no placeholders {n} {url}", "7", "no placeholders {n} {url}"}, {"{N", "7", "{N"}, {"", "7", ""},
        {"{N}", "{N}", "{N}"}, // a replacement is never searched again
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShareUI::FillMessage(c.text, c.score, "https://x.test/p"), c.expected) << c.text;
}

TEST(ShareDialog, AFolderBreaksAfterItsSlashesOnly)
{
    // With a limit of 26, "/home/player/.local/share/" fills one line exactly and the last name
    // moves to the next. The 40 characters of the long folder name and its slash exceed the limit,
    // yet the name is not cut, because a break may come only after a slash.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/player/.local/share/tilehaven", "/home/player/.local/share/\ntilehaven"},
        {"/tmp/data", "/tmp/data"},
        {"/a/very-long-folder-name-that-fills-a-line/x", "/a/\nvery-long-folder-name-that-fills-a-line/\nx"},
        {"", ""},
    };
    for (const auto& [folder, lines] : cases)
        EXPECT_EQ(ShareManager::FolderLines(folder, 26), lines) << folder;
}

TEST(WebSharePage, EachTargetOpensItsOwnHttpsPageWithTheMessageEncoded)
{
    const std::string message = "점수 12,345 & more? https://x.test/p";
    // Escapes are made from the UTF-8 bytes, so one Korean syllable becomes three of them. A space
    // is written as %20, not as a plus sign.
    const std::string encoded = "%EC%A0%90%EC%88%98%2012%2C345%20%26%20more%3F%20https%3A%2F%2Fx.test%2Fp";
    struct Case {
        int target;
        std::string url;
        std::string page;
        // Rows that leave this out use a numeric id, which selects the dialog page for target 0.
        std::string facebookId = "1234";
    };
    const std::string sharer = "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fx.test%2Fp&quote=" + encoded;
    // Target 1 gets a separate url parameter when the message lacks the link. Target 2 puts its
    // parameters into the link itself: after "?" or, if a query exists, after "&", and before a
    // "#" part, since whatever follows "#" is not sent to the server. Unknown targets and links
    // with a javascript or file scheme give an empty string.
    const Case cases[] = {
        {0, "https://x.test/p",
            "https://www.facebook.com/dialog/share?app_id=1234&display=page&href=https%3A%2F%2Fx.test%2Fp&quote=" +
                encoded},
        {0, "https://x.test/p", sharer, "tilehaven"}, // no real id: the page that needs none
        {0, "https://x.test/p", sharer, "12&x=1"},
        {0, "https://x.test/p", sharer, ""},
        {1, "https://x.test/p", "https://twitter.com/intent/tweet?text=" + encoded}, // the message has the link
        {1, "https://other.test/",
            "https://twitter.com/intent/tweet?text=" + encoded + "&url=https%3A%2F%2Fother.test%2F"},
        {2, "https://x.test/p", "https://x.test/p?share=mivo&text=" + encoded},
        {2, "https://x.test/p?a=1#top", "https://x.test/p?a=1&share=mivo&text=" + encoded + "#top"},
        {2, "javascript:alert(1)", ""},
        {2, "file:///etc/passwd", ""},
        {3, "https://x.test/p", ""},
        {-1, "https://x.test/p", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " " + c.url);
        const std::string page = platform::WebShare::SharePage(c.target, message, c.url, c.facebookId);
        EXPECT_EQ(page, c.page);
        // A page that was built must also pass the browser's own check, or the target would lead
        // nowhere. Rows that expect an empty string have no address to check.
        if (!page.empty()) {
            EXPECT_TRUE(platform::Browser::IsAllowed(page));
        }
    }
}

TEST(TracedBrowserTest, EveryOpenIsTracedRefusedOnesToo)
{
    // The process id keeps test runs that go on at the same time out of each other's file.
    const fs::path path = fs::path(::testing::TempDir()) / ("traced_browser-" + std::to_string(getpid()) + ".jsonl");
    platform::RecordingBrowser inner;
    {
        // The trace and the browser around it live in their own block, so both are destroyed
        // before the file is read back.
        engine::Trace trace;
        ASSERT_TRUE(trace.Open(path.string()));
        platform::TracedBrowser browser(inner, trace);
        EXPECT_TRUE(browser.Open("https://x.test/a"));
        EXPECT_FALSE(browser.Open("javascript:alert(1)"));
        EXPECT_FALSE(browser.Open("file:///etc/passwd"));
    }
    EXPECT_EQ(inner.Opened(), std::vector<std::string>{"https://x.test/a"}) << "refused addresses never reach it";
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    // The lines are in memory by now. Removing the file before the next ASSERT means a wrong line
    // count does not leave it behind.
    fs::remove(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "browser");
    EXPECT_EQ(lines[0]["url"], "https://x.test/a");
    EXPECT_EQ(lines[0]["opened"], true);
    EXPECT_FALSE(lines[0].contains("refused"));
    // The "refused" key is present on refused addresses and absent, not false, on an opened one,
    // so a reader of the trace has to test for the key.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(lines[i]["opened"], false);
        EXPECT_EQ(lines[i]["refused"], true);
    }
}

TEST(ShareGallery, EachGameOverAddsOneAndOnlyTheNewestTwentyStay)
{
    const fs::path dir = fs::path(::testing::TempDir()) / ("share_pictures-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / ShareGallery::FOLDER);
    // This name does not have the form the gallery gives its own pictures, so the file must be
    // neither listed nor deleted to make room.
    std::ofstream(dir / ShareGallery::FOLDER / "holiday.png") << "the player's own";
    const std::string data = dir.string();
    std::vector<std::string> added;
    // Two more than the limit are added, so exactly two have to go. The seconds value is i / 2:
    // pictures 0 and 1 share second 0, pictures 2 and 3 share second 1.
    for (int i = 0; i < ShareGallery::KEEP + 2; ++i) {
        // Two in one second share a stamp and get a number each.
        added.push_back(ShareGallery::Add(data, "png " + std::to_string(i), {2026, 12, 23, 12, 0, i / 2}));
        // Written a second apart, as game overs are: file times order them.
        fs::last_write_time(dir / added.back(), fs::file_time_type::clock::now() - std::chrono::hours(1) +
                                                   std::chrono::seconds(i));
    }
    // The first picture of a second has the bare stamp; numbering starts at 2 with the next one.
    EXPECT_EQ(added[0], "shares/tilehaven-20261223-120000.png");
    EXPECT_EQ(added[1], "shares/tilehaven-20261223-120000-2.png");
    EXPECT_EQ(ReadFile(dir / added[5]), "png 5");
    // The earliest two have gone; what the game did not name stays.
    EXPECT_EQ(ShareGallery::List(data), std::vector<std::string>(added.begin() + 2, added.end()));
    EXPECT_FALSE(fs::exists(dir / added[0]));
    EXPECT_TRUE(fs::exists(dir / ShareGallery::FOLDER / "holiday.png"));

    // A clock set back names the next one earlier; it is still the newest, and the oldest goes.
    const std::string early = ShareGallery::Add(data, "png early", {2026, 1, 1, 8, 0, 0});
    // The earlier files were dated about an hour back, so this one, dated by the real clock, is
    // the newest by file time although its name sorts before theirs. Ordering by name would put it
    // first and drop it instead of added[2].
    const std::vector<std::string> now = ShareGallery::List(data);
    // This must be an ASSERT: back() on an empty list below would be undefined.
    ASSERT_EQ(now.size(), size_t(ShareGallery::KEEP));
    EXPECT_EQ(now.back(), early);
    EXPECT_FALSE(fs::exists(dir / added[2]));
    EXPECT_EQ(ShareGallery::Add(data, "", {2026, 1, 1, 8, 0, 0}), "") << "nothing to write, no file";
    fs::remove_all(dir);
}

// Adds to the result screen fixture the share screen, the recording browser and the data folder,
// with helpers that open the screen and handle its dialogs.
class ShareScreen : public ResultScreen {
protected:
    void SetUp() override
    {
        // The base class goes first, since gameOver and host are ready for use after it.
        ResultScreen::SetUp();
        share = gameOver->GetParts().shareUI;
        // The cast is unchecked. It holds as long as the test host supplies a RecordingBrowser as
        // its browser service.
        browser = static_cast<platform::RecordingBrowser*>(host.Services().browser);
        dataDir = host.Settings().DataDir();
    }
    // Takes the way a player would: show a result, press SHARE and wait 30 frames. The events
    // recorded so far are then dropped, so a test compares just those its own presses cause.
    void OpenFromResult(const std::string& score)
    {
        ShowResult(score, false);
        // A failed ASSERT in a helper returns from the helper alone; the calling test is marked as
        // failed but carries on.
        ASSERT_TRUE(host.Press("SHARE"));
        host.Step(30);
        analytics.events.clear();
    }
    // Returns the text of the open dialog. No alert manager and no open dialog both give an empty
    // string, so callers can search the result without a check for null.
    std::string Dialog()
    {
        AlertManager* alerts = host.Find<AlertManager>();
        const nlohmann::json d = alerts ? alerts->DumpState() : nlohmann::json();
        return d.is_null() ? std::string() : d["message"].get<std::string>();
    }
    // Presses OK only when a dialog is open, so it can be called either way. The two frames let
    // the dialog go before the next press.
    void CloseDialog()
    {
        if (!Dialog().empty())
            host.Press("OK");
        host.Step(2);
    }

    // Both pointers are borrowed from the running game and are not deleted here.
    ShareUI* share = nullptr;
    platform::RecordingBrowser* browser = nullptr;
    std::string dataDir;
};

TEST_F(ShareScreen, EachTargetPostsThroughItsPageAndSaysWhereThePictureIs)
{
    std::ofstream(fs::path(dataDir) / Config::SCREEN_SHOT_NAME) << "png";
    // A numeric id is needed for the dialog page that the first case expects; other ids lead to a
    // different page.
    host.Settings().Set("FACEBOOK_ID", "123456");
    OpenFromResult("12345");
    const std::string link = Config::SHARE_URL(host.Settings());
    EXPECT_EQ(share->m_message, "I scored 12345 points in tilehaven! Can you beat me? " + link);
    const fs::path tracePath = fs::path(dataDir) / "trace.jsonl";
    // Opened after the result is on screen, so the file covers the presses that follow.
    ASSERT_TRUE(host.Engine().GetTrace().Open(tracePath.string()));
    struct Case {
        const char* button;
        const char* page;
        // The path expected in the trace's "image" field, which for MIVO differs from what the
        // dialog says.
        std::string image;
        const char* event;
    };
    const std::string file = dataDir + "/" + Config::SCREEN_SHOT_NAME;
    const Case cases[] = {
        {"FACEBOOK", "https://www.facebook.com/dialog/share?app_id=123456&", file,
            "result_p_share result_share_facebook=button_click"},
        {"TWITTER", "https://twitter.com/intent/tweet?", file, "result_p_share result_share_twitter=button_click"},
        // MIVO is handed the bare folder; the dialog still names the picture in it.
        {"MIVO", link.c_str(), dataDir, "result_p_share result_share_mivo=button_click"},
    };
    // The folder is broken with the same function and limit as the dialog uses, so the text
    // matches however long the temporary path is on this machine.
    const std::string where = "Your share picture screenShot.png is in the folder\n" +
        ShareManager::FolderLines(dataDir, ShareManager::FOLDER_LINE_CHARS) + "\nAttach it to your post.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Counted before the press, so that one press is shown to open exactly one page.
        const size_t opened = browser->Opened().size();
        ASSERT_TRUE(host.Press(c.button));
        host.Step();
        ASSERT_EQ(browser->Opened().size(), opened + 1);
        // rfind with position 0 can match at the start alone, so a result of 0 means "begins
        // with". The rest of the address holds the encoded message and is not compared here.
        EXPECT_EQ(browser->Opened().back().rfind(c.page, 0), 0u) << browser->Opened().back();
        EXPECT_NE(browser->Opened().back().find("12345"), std::string::npos) << "the message goes with the page";
        EXPECT_EQ(Dialog(), where);
        // The whole list is compared, so a second event from the same press fails too. Clearing it
        // afterwards keeps the next case separate.
        EXPECT_EQ(analytics.events, std::vector<std::string>{c.event});
        analytics.events.clear();
        CloseDialog();
    }
    // The engine still has the trace open while it is read here, so this relies on a line reaching
    // the file when its event is recorded. Other events share the file and are skipped.
    std::vector<std::string> images;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);)
        if (const nlohmann::json e = nlohmann::json::parse(line); e["event"] == "share")
            images.push_back(e["image"]);
    EXPECT_EQ(images, (std::vector<std::string>{file, file, dataDir}));
    // An empty picture name yields the folder itself with no slash added, and a folder that
    // already ends in a slash does not get a second one.
    EXPECT_EQ(ShareManager::ImagePath(dataDir, ""), dataDir);
    EXPECT_EQ(ShareManager::ImagePath(dataDir + "/", "a.png"), dataDir + "/a.png");

    ASSERT_TRUE(host.Press("CLOSE"));
    // Checked without stepping a frame, so a closing animation would fail here.
    EXPECT_FALSE(share->Object().ActiveSelf()) << "closed at once, without a slide";
    EXPECT_FALSE(share->GetParts().popupCurve->Object().ActiveSelf());
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(ShareScreen, NotFromAResultSendsNoAnalyticsAndKeepsTheLastResultsMessage)
{
    // With false as the first argument the score is ignored: "999" must not show up in the
    // message, neither now nor after a result.
    share->ShowShareUI(false, "999");
    host.Step(30);
    EXPECT_EQ(share->m_message, "") << "no result yet";
    share->OnTouchButton("CLOSE");

    OpenFromResult("321");
    share->OnTouchButton("CLOSE");
    // The language changes after the message was filled. Opening without a result keeps the
    // finished text, so it still reads "321 points" in English.
    host.Language().Set("ko_KR");
    share->ShowShareUI(false, "999");
    host.Step(30);
    EXPECT_NE(share->m_message.find("321 points"), std::string::npos) << share->m_message;
    ASSERT_TRUE(host.Press("TWITTER"));
    host.Step();
    CloseDialog();
    // The page opens as usual on this path; what is left out is the analytics event.
    EXPECT_EQ(browser->Opened().size(), 1u);
    EXPECT_TRUE(analytics.events.empty());

    // Opened from a result again, in the player's language now.
    share->OnTouchButton("CLOSE");
    // A result fills the message anew, with the new score and in the language set by now.
    share->ShowShareUI(true, "55");
    EXPECT_EQ(share->m_message.rfind("tilehaven에서 55점", 0), 0u) << share->m_message;
}

TEST_F(ShareScreen, APageThatCannotOpenIsToldWithItsAddress)
{
    std::ofstream(fs::path(dataDir) / Config::SCREEN_SHOT_NAME) << "png";
    const fs::path tracePath = fs::path(dataDir) / "trace.jsonl";
    ASSERT_TRUE(host.Engine().GetTrace().Open(tracePath.string()));
    OpenFromResult("10");
    // No opener at all: the press ends there, and no event is sent for a post never handed over.
    browser->Fail("xdg-open was not found on PATH");
    for (const char* target : {"FACEBOOK", "TWITTER", "MIVO"}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(host.Press(target));
        host.Step();
        EXPECT_NE(Dialog().find("This page could not be opened"), std::string::npos) << Dialog();
        // The dialog breaks a long address over lines, so searching for all of it would fail. The
        // first 20 characters come before the first break: for TWITTER they end just after the
        // host name and its slash, while the break comes after "intent/".
        EXPECT_NE(Dialog().find(browser->Opened().back().substr(0, 20)), std::string::npos)
            << "the dialog shows the address: " << Dialog();
        EXPECT_EQ(Dialog().find("is in the folder"), std::string::npos) << "no picture to attach to a post not made";
        EXPECT_TRUE(analytics.events.empty()) << "a failed post records no event";
        CloseDialog();
    }
    // An opener that fails a moment later: the post was handed over, then its page is told.
    browser->Fail("xdg-open exited with status 4", true);
    ASSERT_TRUE(host.Press("TWITTER"));
    // Looked at before a frame is stepped: the event belongs to the press itself, and the late
    // failure does not take it back.
    EXPECT_EQ(analytics.events, std::vector<std::string>{"result_p_share result_share_twitter=button_click"});
    host.Step(2);
    EXPECT_NE(Dialog().find("https://twitter.com/intent/\ntweet?"), std::string::npos) << Dialog();
    CloseDialog();
    // An empty reason makes the browser open pages again.
    browser->Fail("");

    std::vector<bool> opened;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);)
        if (const nlohmann::json e = nlohmann::json::parse(line); e["event"] == "share")
            opened.push_back(e["opened"]);
    // One record for each of the four presses. The last is false as well, even though its
    // analytics event was sent, because the opener failed in the end.
    EXPECT_EQ(opened, (std::vector<bool>{false, false, false, false}));
}

// The dialogs speak the player's language and still name the target, the page and the picture.
TEST_F(ShareScreen, TheDialogsAreInThePlayersLanguage)
{
    std::ofstream(fs::path(dataDir) / Config::SCREEN_SHOT_NAME) << "png";
    ShareManager* manager = ShareManager::Instance();
    ASSERT_TRUE(manager);
    OpenFromResult("10");
    struct Case {
        const char* locale;
        const char* notOpened; // a part of the dialog when the browser cannot open the page
        const char* noPage;    // when there is no page to open
        const char* where;     // and of the one that says where the picture is
    };
    // Each row holds fragments that occur in one language's three dialogs. The Japanese one
    // includes the line break before the address, which shows that the address starts on its own
    // line.
    for (const Case& c : {Case{"ko_KR", "열 수 없습니다", "열지 못했어요", "게시물에 첨부해"},
             Case{"ja_JP", "ページを開けませんでした。\nhttps", "シェアページを開けません", "投稿に添付"},
             Case{"zh_TW", "無法開啟此頁面", "無法開啟", "附加到貼文"},
             Case{"zh_CN", "无法打开此页面", "无法打开", "添加到帖子"},
             Case{"de_DE", "Diese Seite konnte nicht", "ließ sich nicht öffnen", "Hänge es an"},
             Case{"ru_RU", "Не удалось открыть страницу:", "страницу публикации", "Прикрепите её"}}) {
        SCOPED_TRACE(c.locale);
        // The share screen is already open when the language changes, so the dialog texts must be
        // looked up when a dialog appears and not kept from the opening.
        host.Language().Set(c.locale);
        browser->Fail("xdg-open was not found on PATH");
        ASSERT_TRUE(host.Press("TWITTER"));
        host.Step();
        EXPECT_NE(Dialog().find(c.notOpened), std::string::npos) << Dialog();
        EXPECT_NE(Dialog().find("twitter.com"), std::string::npos) << Dialog();
        // The placeholder must be filled in each translation; one that misspelled it would show it
        // to the player.
        EXPECT_EQ(Dialog().find("{URL}"), std::string::npos) << Dialog();
        CloseDialog();
        // Must come before the next steps, or the last press would bring up the failure dialog
        // again instead of the one about the picture.
        browser->Fail("");
        // A link the share page cannot be made of never reaches the browser.
        EXPECT_FALSE(manager->SharePostForAndroid(ShareManager::SocialType::MIVO, "m", "javascript:alert(1)", dataDir));
        host.Step();
        EXPECT_NE(Dialog().find(c.noPage), std::string::npos) << Dialog();
        EXPECT_NE(Dialog().find("MIVO"), std::string::npos) << Dialog();
        CloseDialog();
        ASSERT_TRUE(host.Press("TWITTER"));
        host.Step();
        EXPECT_NE(Dialog().find(c.where), std::string::npos) << Dialog();
        EXPECT_NE(Dialog().find(Config::SCREEN_SHOT_NAME), std::string::npos) << Dialog();
        EXPECT_NE(Dialog().find(ShareManager::FolderLines(dataDir, ShareManager::FOLDER_LINE_CHARS)), std::string::npos)
            << Dialog();
        EXPECT_EQ(Dialog().find("{}"), std::string::npos) << Dialog();
        CloseDialog();
    }
}

TEST_F(ShareScreen, TheButtonRowRisesFromBelowEachTimeTheScreenOpens)
{
    const float h = share->GetParts().shareBtnsTr->rect.size.y;
    // The second round shows that opening resets the position and the timer; without the reset the
    // row would already be at rest.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        share->ShowShareUI(true, "1");
        // The row is put one full height below its place by the call itself, before a frame runs,
        // so it is not seen at rest first.
        EXPECT_EQ(share->GetParts().shareBtnsTr->rect.anchoredPosition.y, -h);
        EXPECT_TRUE(share->m_isMove);
        host.Step(5);
        const float y = share->GetParts().shareBtnsTr->rect.anchoredPosition.y;
        EXPECT_GT(y, -h);
        // Moving until the first frame that begins past MOVE_TIME, which still places the row.
        ASSERT_TRUE(host.StepUntil([&] { return !share->m_isMove; }, 40));
        EXPECT_GT(share->m_timer, ShareUI::MOVE_TIME);
        // The timer stops within two and a half frames at 60 a second, about 0.04 seconds, past
        // MOVE_TIME. A timer that ran on after the move would break this.
        EXPECT_LT(share->m_timer, ShareUI::MOVE_TIME + 2.5f / 60);
        EXPECT_EQ(share->GetParts().shareBtnsTr->rect.anchoredPosition.y, -10);
        EXPECT_EQ(share->GetParts().shareBtnsTr->rect.anchoredPosition.x, 0);
        share->OnTouchButton("CLOSE");
        host.Step();
    }
}

TEST_F(ShareScreen, ThePictureFileIsWrittenOnceAndNeverReplaced)
{
    // The extra "data" level lets the test delete the folder and see it made again, while cleaning
    // up needs just the parent removed.
    const fs::path dir = fs::path(::testing::TempDir()) / ("share_picture-" + std::to_string(getpid())) / "data";
    fs::remove_all(dir.parent_path());
    const fs::path file = dir / Config::SCREEN_SHOT_NAME;
    ShareUI::Parts parts = share->GetParts();
    parts.dataDir = dir.string();

    // This copy keeps the surface alive while the part is set to null, and is what the file is
    // compared with at the end.
    std::shared_ptr<SDL_Surface> saved = parts.screenShotPicture;
    parts.screenShotPicture = nullptr;
    share->Bind(parts);
    share->SaveImage();
    EXPECT_FALSE(fs::exists(file)) << "no picture, no file";

    parts.screenShotPicture = saved;
    share->Bind(parts);
    ASSERT_TRUE(saved) << "the scene carries a preview picture";
    fs::create_directories(dir);
    std::ofstream(file, std::ios::binary) << "an earlier run's picture";
    share->SaveImage();
    EXPECT_EQ(ReadFile(file), "an earlier run's picture") << "an existing file is never rewritten";

    // fs::remove deletes a folder only when it is empty, so the file goes first. SaveImage then
    // has to make the folder as well as the picture.
    fs::remove(file);
    fs::remove(dir);
    share->SaveImage();
    const std::string png = platform::EncodePng(saved.get());
    // An empty result means no encoder. Cleaning up comes first because GTEST_SKIP leaves the test
    // at once.
    if (png.empty()) {
        fs::remove_all(dir.parent_path());
        GTEST_SKIP() << "PNG encoding is not available in this build";
    }
    EXPECT_TRUE(fs::is_directory(dir)) << "the folder is made";
    // EXPECT_TRUE on the comparison keeps a mismatch from printing two whole PNG files.
    EXPECT_TRUE(ReadFile(file) == png) << "the preview, encoded as PNG";
    EXPECT_FALSE(fs::exists(dir / (std::string(Config::SCREEN_SHOT_NAME) + ".part")));
    fs::remove_all(dir.parent_path());
}

// A real game over: the picture every target gets is the board as it ended, tile for tile.
TEST_F(ShareScreen, AGameOverSharesTheBoardItEndedWithToEveryTarget)
{
    BlockManager* board = host.Find<BlockManager>();
    ASSERT_TRUE(board);
    EXPECT_EQ(share->ResultPicture(), "") << "no game has ended yet";
    // The two 2s in the first row are the one pair of equal neighbours. Left turns that row into
    // 4, 8, 16 and a free cell. When a new 2 or 4 fills it, beside 16 and above 256, nothing
    // matches and the game is over.
    board->SetBoard({{{2, 2, 8, 16}, {32, 64, 128, 256}, {512, 1024, 2048, 4096}, {8, 32, 4, 64}}});
    host.Key(engine::Key::Left);
    host.Step(2);
    ASSERT_EQ(play->PlayState(), CustomEnum::PlayState::GAMEOVER);
    // Copied at the moment the game ends, before the picture exists, so it records what the
    // picture has to show.
    const Board::Grid final = board->Values();
    // The result comes after a pause, so the pause and 30 more frames must pass before the picture
    // is asked for.
    host.Step(GAME_OVER_BEAT_FRAMES + 30);

    const std::string picture = share->ResultPicture();
    ASSERT_EQ(picture.rfind("shares/tilehaven-", 0), 0u) << picture;
    std::string problem;
    const std::shared_ptr<SDL_Surface> png = platform::DecodePicture(ReadFile(fs::path(dataDir) / picture), &problem);
    ASSERT_TRUE(png) << problem;
    ASSERT_EQ(png->w, 680);
    // Each tile's face where no number is drawn: the colour of the value that ended there.
    const scenes::SharePicture::Layout at = scenes::SharePicture::ResultLayout(png->w);
    // The offsets below are meant for a board 590 wide and are scaled to the real one: a side of
    // 295 would give 0.5 and turn 40 into 20.
    const float unit = float(at.boardSide) / 590.0f;
    // SDL requires a lock before the pixels of some surfaces are read directly, and a matching
    // unlock afterwards.
    SDL_LockSurface(png.get());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const int px = at.boardX + scenes::SharePicture::CellCentre(x, at.boardSide) - int(40 * unit);
            const int py = at.boardY + scenes::SharePicture::CellCentre(y, at.boardSide) + int(34 * unit);
            uint8_t r, g, b, a;
            // pitch is the length of a row in bytes and may include padding, so the row step is
            // pitch / 4 pixels of four bytes each, not the width.
            SDL_GetRGBA(static_cast<const uint32_t*>(png->pixels)[size_t(py) * size_t(png->pitch / 4) + size_t(px)],
                png->format, &r, &g, &b, &a);
            // The grid is indexed row first, so y comes before x. Swapping them would compare a
            // tile with its mirror across the diagonal.
            const engine::Color face = TileFaces::LookFor(PlayScene::GetBlockNumIndex(final[size_t(y)][size_t(x)])).face;
            EXPECT_NEAR(r, face.R8(), 3);
            EXPECT_NEAR(g, face.G8(), 3);
            EXPECT_NEAR(b, face.B8(), 3);
        }
    SDL_UnlockSurface(png.get());

    const fs::path tracePath = fs::path(dataDir) / "trace.jsonl";
    ASSERT_TRUE(host.Engine().GetTrace().Open(tracePath.string()));
    ASSERT_TRUE(host.Press("SHARE"));
    host.Step(30);
    for (const char* target : {"FACEBOOK", "TWITTER", "MIVO"}) {
        ASSERT_TRUE(host.Press(target));
        host.Step();
        EXPECT_NE(Dialog().find(fs::path(picture).filename().string() + " is in the folder"), std::string::npos)
            << Dialog();
        CloseDialog();
    }
    std::vector<std::string> images;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);)
        if (const nlohmann::json e = nlohmann::json::parse(line); e["event"] == "share")
            images.push_back(e["image"]);
    const std::string file = dataDir + "/" + picture;
    // With a picture of a finished game MIVO gets the file like the others; the bare folder is
    // what it gets when there is just the fixed picture.
    EXPECT_EQ(images, (std::vector<std::string>{file, file, file}));
    EXPECT_TRUE(fs::exists(fs::path(dataDir) / Config::SCREEN_SHOT_NAME)) << "the fixed picture is still written";
}

} // namespace
