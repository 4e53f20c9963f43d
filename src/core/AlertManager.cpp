/*
 * Shows modal dialogs one at a time, in the order they were asked for. ShowDialog only queues a
 * request; Update opens the next one when none is showing, plays its pop and turns the back key
 * into the cancel answer. Buttons and the back key both end in Answer, which closes the dialog
 * before it runs the chosen handler. The untranslated captions serve as button names and decide
 * which handler runs, while the player sees the translated text.
 */
#include "core/AlertManager.h"

#include "core/DebugLog.h"
#include "core/GameManager.h"
#include "core/LanguageText.h"
#include "core/Motion.h"
#include "core/TextKey.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FocusNavigator.h"
#include "engine/FontLibrary.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr float PANEL_WIDTH = 580;
constexpr float PANEL_HEIGHT = 420;
constexpr float BORDER = 6;
constexpr float POP_SECONDS = 0.18f;
constexpr float BUTTON_WIDTH = 210;
constexpr float BUTTON_HEIGHT = 84;
constexpr engine::Color INK = engine::Color::FromHex(0x4A2F5E);

void Stretch(engine::GameObject& o)
{
    o.rect.anchorMin = {0, 0};
    o.rect.anchorMax = {1, 1};
    o.rect.size = {0, 0};
    o.rect.anchoredPosition = {0, 0};
}

} // namespace

AlertManager* AlertManager::Instance()
{
    return engine::Engine::FindOrCreate<AlertManager>("AlertManager");
}

// The order is a rule: CancelCaption takes the last entry, and OpenNext puts the first on the
// right. The exact spelling "no" is compared in Answer, MakeButton and CaptionOf, so it has to
// change in all of them together.
std::vector<std::string> AlertManager::Captions(AlertType type)
{
    if (type == AlertType::YES_OR_NO)
        return {"Yes", "no"};
    return {"OK"};
}

// An OK dialog has one caption, which is therefore also its cancel answer: the back key on it runs
// the positive handler.
std::string AlertManager::CancelCaption(AlertType type)
{
    return Captions(type).back();
}

// The frame comparison covers a dialog that the back key has just closed: m_open is already null
// by then, but the same press must not also act on whatever lies behind.
bool AlertManager::TakesBackKey() const
{
    return m_open || !m_queue.empty() || m_backKeyFrame == GetEngine().GetTime().FrameCount();
}

// Gives the manager only when back was pressed this frame and neither the focus navigator nor a
// dialog has a claim on it; otherwise null, so the caller can test the pointer and act on it.
AlertManager* AlertManager::BackKeyLeft(engine::Engine& engine, const engine::FocusNavigator* focus)
{
    if (!engine.GetInput().BackPressed() || (focus && focus->BackUsed()))
        return nullptr;
    AlertManager* alerts = Instance();
    return alerts && !alerts->TakesBackKey() ? alerts : nullptr;
}

void AlertManager::AskToQuit()
{
    const GameManager* game = GameManager::Instance();
    // No negative handler is passed, so answering "no" just closes the dialog.
    ShowDialog("", game ? game->GetLanguageText(CustomEnum::LanguageTextType::EXIT_GAME) : "", AlertType::YES_OR_NO,
        [quit = &GetEngine()] { quit->RequestQuit(); });
}

void AlertManager::Created()
{
    GetEngine().SurviveSceneLoads(Object());
}

void AlertManager::ShowDialog(const std::string& title, const std::string& message, AlertType type,
                              Handler positiveCallFunc, Handler negativeCallFunc)
{
    Handler positive = positiveCallFunc ? std::move(positiveCallFunc) : Handler([] {});
    Handler negative = negativeCallFunc ? std::move(negativeCallFunc) : Handler([] {});
    m_type = type;
    m_positiveCallFunc = positive;
    m_negativeCallFunc = negative;
    // Each dialog keeps its own texts and handlers, so dialogs asked for in a row never mix.
    m_queue.push_back({title, message, type, std::move(positive), std::move(negative)});
}

void AlertManager::Update()
{
    engine::Engine& engine = GetEngine();
    const unsigned long long frame = engine.GetTime().FrameCount();
    // The key is read before the queue is looked at. Answering may therefore open the next dialog
    // in this same Update, but that one waits for a later frame's press.
    if (m_open && m_openFrame != frame && engine.GetInput().BackPressed()) {
        // Set before Answer, so that TakesBackKey already holds while the handler runs.
        m_backKeyFrame = frame;
        Answer(CancelCaption(m_current.type));
    }
    // A dialog that opens now is not answered by this frame's press.
    if (!m_open && !m_queue.empty())
        OpenNext();
    if (m_open && m_panel && m_openSeconds < POP_SECONDS) {
        // A quick pop in real time, so a paused game still shows it.
        const GameManager* game = engine.FindFirst<GameManager>();
        const float length = Motion::Length(POP_SECONDS, game && game->IsReducedMotion());
        m_openSeconds += engine.GetTime().UnscaledDeltaTime();
        // Moving the counter to POP_SECONDS keeps this block from running again, even when length
        // is shorter than that.
        if (m_openSeconds >= length)
            m_openSeconds = POP_SECONDS;
        const float t = std::min(m_openSeconds / length, 1.0f);
        const float u = t - 1.0f;
        // Eases out with a slight overshoot: t = 0 gives 0.85, t = 0.5 about 1.013, and t = 1
        // exactly 1.
        const float scale = 0.85f + 0.15f * (1.0f + 2.7f * u * u * u + 1.7f * u * u);
        m_panel->localScale = {scale, scale, 1};
    }
}

engine::GameObject& AlertManager::Backdrop(engine::Scene& scene, engine::GameObject& parent)
{
    engine::GameObject& dim = scene.CreateUI("Backdrop", &parent);
    Stretch(dim);
    auto& image = dim.Add<engine::Image>();
    image.color = {0.17f, 0.09f, 0.22f, 0.55f};
    image.takesHits = true;
    return dim;
}

// The queue must not be empty, which Update checks before calling.
void AlertManager::OpenNext()
{
    // Set before anything is built, because MakeButton reads m_current.type to find the cancel
    // button.
    m_current = std::move(m_queue.front());
    m_queue.pop_front();

    engine::Engine& engine = GetEngine();
    engine::Scene& layerScene = engine.PersistentScene();
    engine::GameObject& root = layerScene.CreateUI("Dialog", &engine.DialogLayer());
    Stretch(root);

    Backdrop(layerScene, root);

    // Layers of rounded shapes rather than one stretched picture, so the corners stay round
    // at any size: a soft shadow, the ink border, the cream body.
    engine::GameObject& panel = layerScene.CreateUI("Panel", &root);
    panel.rect.size = {PANEL_WIDTH, PANEL_HEIGHT};
    auto& panelImage = panel.Add<engine::Image>();
    panelImage.takesHits = true;
    panelImage.color = {INK.r, INK.g, INK.b, 0.3f};
    panelImage.cornerRadius = 44;
    engine::GameObject& border = layerScene.CreateUI("Border", &panel);
    // Raised by 8 and 8 shorter than the panel, the border ends 12 above the panel's lower edge,
    // and that strip shows as the shadow.
    border.rect.anchoredPosition = {0, 8};
    border.rect.size = {PANEL_WIDTH, PANEL_HEIGHT - 8};
    auto& borderImage = border.Add<engine::Image>();
    borderImage.color = INK;
    borderImage.cornerRadius = 44;
    engine::GameObject& body = layerScene.CreateUI("Body", &border);
    body.rect.size = {PANEL_WIDTH - 2 * BORDER, PANEL_HEIGHT - 8 - 2 * BORDER};
    auto& bodyImage = body.Add<engine::Image>();
    bodyImage.color = engine::Color::FromHex(0xFFFBF0);
    // The border's radius of 44 less its width of 6, so the inner and outer curves run parallel.
    bodyImage.cornerRadius = 38;

    const bool hasTitle = !m_current.title.empty();
    if (hasTitle) {
        engine::GameObject& title = layerScene.CreateUI("Title", &body);
        title.rect.anchoredPosition = {0, 140};
        title.rect.size = {PANEL_WIDTH - 80, 54};
        auto& text = title.Add<engine::Text>();
        text.text = m_current.title;
        text.fontSize = 38;
        text.color = INK;
        FitCaption(text, title.rect.size.x);
    }

    engine::GameObject& message = layerScene.CreateUI("Message", &body);
    // With a title the message spans -50 to 110, just under the title's lower edge at 113. Without
    // one it grows to -60 to 160, still clear of the buttons, whose top is at -83.
    message.rect.anchoredPosition = {0, hasTitle ? 30.0f : 50.0f};
    message.rect.size = {PANEL_WIDTH - 80, hasTitle ? 160.0f : 220.0f};
    auto& text = message.Add<engine::Text>();
    text.text = m_current.message;
    text.fontSize = 30;
    text.style = engine::Text::Style::Regular;
    text.color = INK;
    text.wrap = true;

    const std::vector<std::string> captions = Captions(m_current.type);
    if (captions.size() == 1) {
        MakeButton(body, captions[0], 0, "ui/btn_mid_green.svg");
    } else {
        // The cancel choice on the left, as in the UNDO popup, so a habit learnt on one holds on the other.
        MakeButton(body, captions[0], 130, "ui/btn_mid_green.svg");
        // Centres at 130 and -130 with a width of 210 leave a gap of 50 between the buttons.
        MakeButton(body, captions[1], -130, "ui/btn_mid_grey.svg");
    }

    m_open = &root;
    m_panel = &panel;
    m_openSeconds = 0;
    m_openFrame = engine.GetTime().FrameCount();
    // The same scale the pop has at t = 0, so the panel does not flash at full size first.
    panel.localScale = {0.85f, 0.85f, 1};
    engine.GetTrace().Emit("dialog", {{"title", m_current.title}, {"message", m_current.message}, {"buttons", captions}});
}

engine::GameObject& AlertManager::MakeButton(engine::GameObject& parent, const std::string& caption, float x,
                                             const char* sprite)
{
    engine::Scene& layerScene = GetEngine().PersistentScene();
    engine::GameObject& button = layerScene.CreateUI(caption, &parent);
    button.rect.anchoredPosition = {x, -125};
    button.rect.size = {BUTTON_WIDTH, BUTTON_HEIGHT};
    auto& image = button.Add<engine::Image>();
    if (m_parts.sprites)
        image.sprite = m_parts.sprites->Load(sprite, {BUTTON_WIDTH, BUTTON_HEIGHT});
    // Without a picture the button is drawn as a plain shape; a radius of half its height gives it
    // round ends.
    if (!image.sprite) {
        image.color = caption == "no" ? engine::Color::FromHex(0xB9B3C4) : engine::Color::FromHex(0x7BD957);
        image.cornerRadius = BUTTON_HEIGHT / 2;
    }
    auto& press = button.Add<engine::Button>();
    press.name = caption;
    // The handler gets the button's name, not the drawn text, so Answer works the same in every
    // language.
    press.onClick = [this](const std::string& name) { Answer(name); };
    // Keys and pads start on the answer the back key gives, so a stray Enter changes nothing.
    press.isMain = press.isCancel = caption == CancelCaption(m_current.type);

    engine::GameObject& label = layerScene.CreateUI("Caption", &button);
    Stretch(label);
    label.rect.anchoredPosition = {0, 4};
    auto& text = label.Add<engine::Text>();
    // Drawn in capitals like every other button of the game, in the player's language; the
    // button keeps the caption as its name, which scripts and the dump go by.
    text.text = CaptionOf(caption);
    text.fontSize = 34;
    text.color = engine::Color::White();
    text.outline = INK;
    text.outlineWidth = 3;
    // Comes after the text, font size and outline are set, since the fit is measured from all
    // three.
    FitCaption(text, BUTTON_WIDTH - BUTTON_HEIGHT / 2);
    return button;
}

std::string AlertManager::CaptionOf(const std::string& name) const
{
    using CustomEnum::LanguageTextType;
    const LanguageTextType type = name == "Yes" ? LanguageTextType::DIALOG_YES
        : name == "no"                          ? LanguageTextType::DIALOG_NO
                                                : LanguageTextType::DIALOG_OK;
    std::string caption = m_parts.translations
        ? m_parts.translations->Upper(LanguageText::Get(m_parts.translations, type))
        : std::string();
    // Without a translation the name itself is shown in capitals, "Yes" as "YES". The unsigned
    // char parameter matters because toupper is undefined for negative values other than EOF.
    if (caption.empty()) {
        caption = name;
        std::transform(
            caption.begin(), caption.end(), caption.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    }
    return caption;
}

// Only ever shrinks the text. A caption at size 34 that measures 200 with its outline, for a width
// of 168, becomes floor(34 * 168 / 200) = 28. If measuring fails, drawn is 0 and the size stays.
void AlertManager::FitCaption(engine::Text& text, float width) const
{
    if (!m_parts.fonts)
        return;
    int w = 0, h = 0;
    const float drawn = m_parts.fonts->Measure(text.text, text.fontSize, engine::FontLibrary::Style::Bold, w, h)
        ? float(w) + 2 * text.outlineWidth
        : 0;
    if (drawn > width)
        text.fontSize = std::floor(text.fontSize * width / drawn);
}

void AlertManager::Answer(const std::string& caption)
{
    if (!m_open)
        return;
    // The request is moved out and the dialog closed before the handler runs, so a handler can ask
    // for another dialog without disturbing this one.
    Request answered = std::move(m_current);
    CloseOpen();
    GetEngine().GetTrace().Emit("dialog_answer", {{"title", answered.title}, {"message", answered.message}, {"button", caption}});
    // Everything but "no" counts as positive, so OK runs the positive handler as well.
    const bool positive = caption != "no";
    Handler& handler = positive ? answered.positive : answered.negative;
    if (handler)
        handler();
}

void AlertManager::CloseOpen()
{
    if (!m_open)
        return;
    engine::Engine& engine = GetEngine();
    // The engine may already have destroyed the dialog's objects, so it is asked before m_open is
    // dereferenced.
    if (engine.IsLive(m_open))
        engine.Destroy(*m_open);
    m_open = nullptr;
    m_panel = nullptr;
}

void AlertManager::Destroyed()
{
    CloseOpen();
    // Dialogs still waiting are dropped without either of their handlers being called.
    m_queue.clear();
}

// Gives JSON null while no dialog is open, even if some are queued; "pending" counts those waiting
// behind the open one.
nlohmann::json AlertManager::DumpState() const
{
    if (!m_open)
        return nullptr;
    return {{"title", m_current.title}, {"message", m_current.message}, {"buttons", Captions(m_current.type)},
            {"type", CustomEnum::Name(m_current.type)}, {"pending", m_queue.size()}};
}
