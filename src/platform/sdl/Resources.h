#pragma once
// Resources by name under the Resources folder: pictures, fonts and sound clips, each kind kept
// in a bounded cache keyed by name. The game asks for the same pictures every frame (each tile's
// animal) and for clips on every effect, so a hit must cost no file access and no allocation.
// A miss is cached too, so a missing resource logs its error line once, not every frame; when
// a cache is full the entry used least recently is dropped (holders keep their own reference).
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sdl/AudioClip.h"
#include "platform/sdl/Font.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/ResourcePath.h"
#include "platform/sdl/Texture.h"

namespace pawpath::sdl {

class Display;
class AudioDevice;

struct ResourceLimits {
    std::size_t pictures = 256;
    std::size_t fonts = 16;
    std::size_t clips = 64;
};

class Resources {
public:
    // Fonts that ship with the system (Debian's fonts-dejavu-core), tried in order.
    static constexpr const char* kSystemFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                   "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                                   "/usr/share/fonts/dejavu/DejaVuSans.ttf"};

    // Pictures need the display and clips the audio device; without one, those loads yield
    // nothing. Both must outlive this object.
    Resources(std::filesystem::path folder, Display* display, AudioDevice* audio, ResourceLimits limits = {});
    // The folder from ResourcesFolder().
    Resources(Display* display, AudioDevice* audio, ResourceLimits limits = {});

    // Null when the name is refused, missing or unreadable (after one error line).
    TexturePtr LoadTexture(std::string_view name);
    // A font that is refused, missing or unreadable (one error line) is stood in for by a font of
    // the system (kSystemFonts), told in an ordinary line; null only when there is none either.
    FontPtr LoadFont(std::string_view name);
    AudioClipPtr LoadClip(std::string_view name);
    // A plain picture of width x height pixels drawn in place of the damaged picture `name`, so
    // what shows it keeps its size (and a tile its touch area). Made once per name and size; its
    // colour follows the name, so stand-ins for different pictures differ. Null without a display.
    TexturePtr StandInTexture(std::string_view name, int width, int height);

    const std::filesystem::path& Folder() const { return folder_; }
    // Pictures load at this share of their file's size (0 < scale <= 1), e.g. half on a screen
    // that shows the 2x pictures at half size. Changing it forgets the pictures loaded so far.
    void SetPictureScale(float scale);
    float PictureScale() const { return pictureScale_; }
    // Forgets every cached resource and miss (e.g. after the files changed).
    void Clear();

private:
    template <class T>
    using Cache = LruCache<std::string, std::shared_ptr<const T>, StringHash, std::equal_to<>>;

    FontPtr SystemFont(std::string_view missing);
    template <class T, class Load>
    std::shared_ptr<const T> Get(Cache<T>& cache, std::string_view name, ResourceKind kind, Load load);

    std::filesystem::path folder_;
    Display* display_;
    AudioDevice* audio_;
    Cache<Texture> pictures_;
    Cache<Font> fonts_;
    Cache<AudioClip> clips_;
    Cache<Texture> standIns_;
    FontPtr systemFont_;
    bool systemFontTried_ = false;
    float pictureScale_ = 1;
};

}  // namespace pawpath::sdl
