#pragma once
// A TrueType/OpenType font file, opened at each point size the game asks for (labels come in a
// handful of sizes, so the faces are kept for the font's lifetime).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct _TTF_Font;

namespace pawpath::sdl {

class Font {
public:
    // Null, after an error line naming the file, when the file is no readable font.
    static std::shared_ptr<const Font> Open(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Unique over the run, unlike an address: keys caches of rendered text.
    std::uint64_t Id() const { return id_; }
    const std::filesystem::path& File() const { return file_; }

    // The face at a point size (opened on first use); null when that fails (logged once).
    _TTF_Font* AtSize(int points) const;
    // Distance between the baselines of two lines, in pixels.
    int LineHeight(int points) const;
    // Whether the font has a glyph of its own for a character (else it would draw a box).
    bool Draws(char32_t character) const;

private:
    struct Face {
        int points;
        _TTF_Font* face;  // null: failed to open at this size
    };
    Font(std::filesystem::path file, _TTF_Font* first, int firstPoints);

    std::filesystem::path file_;
    std::uint64_t id_;
    mutable std::vector<Face> faces_;
};

using FontPtr = std::shared_ptr<const Font>;

}  // namespace pawpath::sdl
