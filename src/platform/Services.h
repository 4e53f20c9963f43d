#pragma once

namespace engine {
class AudioDevice;
class FontLibrary;
class SpriteLibrary;
} // namespace engine

namespace platform {

class Analytics;
class Browser;
class Clock;
class NumberFormat;
class PreferenceStore;
class Settings;
class SystemLanguage;
class TextResource;

// The services main() builds, handed to the scene builders, which wire them into the
// components that need them. A test leaves out (nullptr) what it does not use.
struct Services {
    Settings* settings = nullptr;
    PreferenceStore* prefs = nullptr;
    SystemLanguage* language = nullptr;
    Clock* clock = nullptr;
    NumberFormat* numbers = nullptr;
    Analytics* analytics = nullptr;
    Browser* browser = nullptr;
    TextResource* texts = nullptr;
    engine::SpriteLibrary* sprites = nullptr;
    engine::FontLibrary* fonts = nullptr;
    engine::AudioDevice* audio = nullptr;
};

} // namespace platform
