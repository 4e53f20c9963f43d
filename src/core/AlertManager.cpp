#include "core/AlertManager.h"

#include "core/DebugLog.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"

#include <nlohmann/json.hpp>

namespace {

constexpr float PANEL_WIDTH = 560;
constexpr float PANEL_HEIGHT = 345;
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
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return nullptr;
    if (auto* found = engine->FindFirst<AlertManager>())
        return found;
    engine::Scene* scene = engine->ActiveScene();
    engine::Scene& target = scene ? *scene : engine->PersistentScene();
    engine->BeginBuild();
    AlertManager& made = target.CreateObject("AlertManager").Add<AlertManager>();
    engine->EndBuild();
    return &made;
}

std::vector<std::string> AlertManager::Captions(AlertType type)
{
    if (type == AlertType::YES_OR_NO)
        return {"Yes", "no"};
    return {"OK"};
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
    if (!m_open && !m_queue.empty())
        OpenNext();
}

void AlertManager::OpenNext()
{
    m_current = std::move(m_queue.front());
    m_queue.pop_front();

    engine::Engine& engine = GetEngine();
    engine::Scene& layerScene = engine.PersistentScene();
    engine::GameObject& root = layerScene.CreateUI("Dialog", &engine.DialogLayer());
    Stretch(root);

    // The dimmed backdrop catches every press that misses the panel.
    engine::GameObject& dim = layerScene.CreateUI("Backdrop", &root);
    Stretch(dim);
    auto& dimImage = dim.Add<engine::Image>();
    dimImage.color = {0.17f, 0.09f, 0.22f, 0.55f};
    dimImage.takesHits = true;

    engine::GameObject& panel = layerScene.CreateUI("Panel", &root);
    panel.rect.size = {PANEL_WIDTH, PANEL_HEIGHT};
    auto& panelImage = panel.Add<engine::Image>();
    panelImage.takesHits = true;
    if (m_sprites)
        panelImage.sprite = m_sprites->Load("ui/panel_dialog.svg", {PANEL_WIDTH, PANEL_HEIGHT});
    if (!panelImage.sprite) {
        panelImage.color = engine::Color::FromHex(0xFFFBF0);
        panelImage.cornerRadius = 40;
    }

    const bool hasTitle = !m_current.title.empty();
    if (hasTitle) {
        engine::GameObject& title = layerScene.CreateUI("Title", &panel);
        title.rect.anchoredPosition = {0, PANEL_HEIGHT / 2 - 58};
        title.rect.size = {PANEL_WIDTH - 60, 50};
        auto& text = title.Add<engine::Text>();
        text.text = m_current.title;
        text.fontSize = 36;
        text.color = INK;
    }

    engine::GameObject& message = layerScene.CreateUI("Message", &panel);
    message.rect.anchoredPosition = {0, hasTitle ? 30.0f : 50.0f};
    message.rect.size = {PANEL_WIDTH - 70, hasTitle ? 130.0f : 170.0f};
    auto& text = message.Add<engine::Text>();
    text.text = m_current.message;
    text.fontSize = 30;
    text.style = engine::Text::Style::Regular;
    text.color = INK;
    text.wrap = true;

    const std::vector<std::string> captions = Captions(m_current.type);
    if (captions.size() == 1) {
        MakeButton(panel, captions[0], 0, "ui/btn_mid_green.svg");
    } else {
        MakeButton(panel, captions[0], -125, "ui/btn_mid_green.svg");
        MakeButton(panel, captions[1], 125, "ui/btn_mid_grey.svg");
    }

    m_open = &root;
    engine.GetTrace().Emit("dialog", {{"title", m_current.title}, {"message", m_current.message}, {"buttons", captions}});
}

engine::GameObject& AlertManager::MakeButton(engine::GameObject& parent, const std::string& caption, float x,
                                             const char* sprite)
{
    engine::Scene& layerScene = GetEngine().PersistentScene();
    engine::GameObject& button = layerScene.CreateUI(caption, &parent);
    button.rect.anchoredPosition = {x, -PANEL_HEIGHT / 2 + 78};
    button.rect.size = {BUTTON_WIDTH, BUTTON_HEIGHT};
    auto& image = button.Add<engine::Image>();
    if (m_sprites)
        image.sprite = m_sprites->Load(sprite, {BUTTON_WIDTH, BUTTON_HEIGHT});
    if (!image.sprite) {
        image.color = caption == "no" ? engine::Color::FromHex(0xB9B3C4) : engine::Color::FromHex(0x7BD957);
        image.cornerRadius = BUTTON_HEIGHT / 2;
    }
    auto& press = button.Add<engine::Button>();
    press.name = caption;
    press.onClick = [this](const std::string& name) { Answer(name); };

    engine::GameObject& label = layerScene.CreateUI("Caption", &button);
    Stretch(label);
    label.rect.anchoredPosition = {0, 4};
    auto& text = label.Add<engine::Text>();
    text.text = caption;
    text.fontSize = 34;
    text.color = engine::Color::White();
    text.outline = INK;
    text.outlineWidth = 3;
    return button;
}

void AlertManager::Answer(const std::string& caption)
{
    if (!m_open)
        return;
    Request answered = std::move(m_current);
    CloseOpen();
    GetEngine().GetTrace().Emit("dialog_answer", {{"title", answered.title}, {"message", answered.message}, {"button", caption}});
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
    if (engine.IsLive(m_open))
        engine.Destroy(*m_open);
    m_open = nullptr;
}

void AlertManager::Destroyed()
{
    CloseOpen();
    m_queue.clear();
}

nlohmann::json AlertManager::DumpState() const
{
    if (!m_open)
        return nullptr;
    return {{"title", m_current.title}, {"message", m_current.message}, {"buttons", Captions(m_current.type)},
            {"type", CustomEnum::Name(m_current.type)}, {"pending", m_queue.size()}};
}
