#pragma once
// Immediate-mode drawing in phone pixels onto a Display: clear, textures, filled rectangles and
// text. Rendered text is cached (least recently used goes first), so a label that does not
// change costs no rasterising and no allocation per frame. On the software renderer, sprites that
// keep their size are drawn from copies resampled once (see ResizeCache).
//
// Headless, the canvas can draw only what changed (SetIncremental): the draws of a frame are
// kept as commands, and EndFrame compares them with the last frame's, square by square of the
// screen, and draws again only the squares whose commands differ, clipped to them. A draw that
// would not land the same when clipped (scaled or turned by the renderer) is drawn whole. What a
// later opaque draw hides is not drawn: whole, it is dropped before the comparison; in part, the
// draw is made only in the pieces left showing.
#include <array>
#include <cstddef>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/sdl/DrawTypes.h"
#include "platform/sdl/Font.h"
#include "platform/sdl/ResizeCache.h"
#include "platform/sdl/Texture.h"
#include "platform/sdl/TextCache.h"

namespace pawpath::sdl {

class Display;

struct TextureDraw {
    std::optional<PixelRect> source{};  // the whole texture when empty
    PointF centre{};
    SizeF size{};       // a negative width or height mirrors along that axis
    float degrees = 0;  // clockwise, about the centre
    Rgba tint{};        // multiplies the texture's colours; a is the opacity
    Flip flip = Flip::None;
};

struct TextStyle {
    Rgba colour{0, 0, 0, 255};
    TextAlign align = TextAlign::Left;
    int wrapWidth = 0;  // pixels; 0 breaks lines only at '\n'
};

class Canvas {
public:
    // The display must outlive the canvas.
    explicit Canvas(Display& display, std::size_t textCacheEntries = 128);

    void Clear(Rgba colour);
    void DrawTexture(const Texture& texture, const TextureDraw& how);
    void FillRect(const RectF& rect, Rgba colour);

    // Text in UTF-8 at `points`. `anchor` is the top of the block, at its left edge, centre or
    // right edge as the style's alignment says; lines inside the block align the same way.
    void DrawText(const Font& font, int points, std::string_view text, PointF anchor, const TextStyle& style);
    // The size DrawText would cover (colour does not matter).
    SizeF MeasureText(const Font& font, int points, std::string_view text, const TextStyle& style = {});

    // How often text has been rasterised so far: what the cache saved is visible in tests.
    std::size_t TextRenders() const { return text_.Renders(); }

    // Between the two, draws draw nothing: what they would draw is made now (texts rendered,
    // pictures read, copies at the drawn sizes made, on the software renderer) and its textures
    // are added to `keep`. While something keeps them, the caches keep them too, so what was
    // prepared costs neither time nor a heap allocation when it is first drawn; a copy made so
    // is still drawn from only once its size has stayed for ResizeCache::kSteadyFrames frames,
    // as a copy made then would be. For screens built hidden and shown later.
    void BeginPrepare(std::vector<TexturePtr>& keep);
    void EndPrepare();
    // The frame drawn now is a new screen's first (a scene just built): the copies of the sizes
    // it draws are made now rather than when those sizes have stayed, and drawn from then, so a
    // screen that holds still makes its copies, and their allocations, in its first frame.
    void SetScreenStarts(bool starts) { screenStarts_ = starts; }

    // Later draws are cut to `clip` (screen pixels), or not cut when empty.
    void SetClip(const std::optional<PixelRect>& clip);
    const std::optional<PixelRect>& Clip() const { return clip_; }

    // Draws from now on wait for EndFrame, which draws only what changed since the last one.
    // Only headless, where the frame stays in memory between frames; false (and nothing
    // changes) otherwise. Off again: every draw lands at once.
    bool SetIncremental(bool on);
    bool Incremental() const { return incremental_; }
    // Draws the frame's commands where they differ from the last frame's (everything after
    // Invalidate or the first time). Nothing to do when not incremental.
    void EndFrame();
    // The next EndFrame draws the whole screen (the frame was disturbed from outside).
    void Invalidate() { invalidated_ = true; }

    // The look check: every EndFrame also draws the whole frame from the same commands (the
    // hidden ones too) and compares it, pixel for pixel, with what was drawn only where it
    // changed.
    void SetVerify(bool on) { verify_ = on; }
    struct Redraws {
        long long frames = 0;       // EndFrames
        long long whole = 0;        // of them, drawn over the whole screen
        long long untouched = 0;    // nothing drawn at all
        double drawnShare = 0;      // of the screen's squares, summed over frames
        long long verified = 0;     // frames compared with a whole redraw
        long long mismatched = 0;   // of them, frames with any pixel different
        long long pixelsOff = 0;    // pixels different, over every frame
    };
    const Redraws& RedrawFacts() const { return facts_; }

private:
    enum class Kind : std::uint8_t { Clear, Fill, Texture, Text };
    // One draw with everything decided: what it looks like depends only on these fields and the
    // pixels of `texture`.
    struct Command {
        Kind kind = Kind::Fill;
        const Texture* texture = nullptr;
        TexturePtr pinned;  // a cache's copy, held until drawn
        PixelRect src{};
        bool hasSource = false;
        RectF dst{};
        Rgba colour{};
        float degrees = 0;
        int flip = 0;
        bool copy = false;     // replaces what is under it (no blending)
        bool nearest = false;  // sampled nearest, not linearly
        bool direct = false;   // 1:1 and blended: may go through the canvas's own blend
        bool transformed = false;  // scaled, turned or mirrored by the canvas's own blend
        bool exact = true;     // lands the same pixels when clipped to any rectangle
        bool clipped = false;
        PixelRect clip{};
        PixelRect bounds{};  // every pixel it may touch, on screen
        std::uint64_t hash = 0;
    };

    // A number that changes every frame (a score counting up, a clock's "12.3s") is set from the
    // renders of its characters (digits, the point, a seconds mark), side by side at their
    // advances, so each new value costs neither rasterising nor a heap allocation. Only where that lands as the whole run's render would: digits whose ink
    // keeps inside their advance and no kerning between them; false (render it whole) otherwise.
    static constexpr std::size_t kMaxDigits = 20;
    static constexpr std::string_view kRunAlphabet = "0123456789.s";
    static constexpr std::size_t kRunCharacters = kRunAlphabet.size();
    struct DigitRun {
        std::array<TexturePtr, kMaxDigits> glyphs;
        std::array<int, kMaxDigits> pens{};
        std::size_t count = 0;
        int width = 0;
        int height = 0;
    };
    bool LayOutDigits(const Font& font, int points, std::string_view text, const TextStyle& style);
    // How much closer the font sets digit b after digit a than their advances say (its kerning
    // and rounding), measured once per pair from the pair's own render; kUnmeasured until then.
    static constexpr std::int8_t kUnmeasured = INT8_MIN;
    struct DigitPairs {
        std::uint64_t font = 0;
        int points = 0;
        std::uint64_t used = 0;
        std::array<std::int8_t, kRunCharacters * kRunCharacters> gap{};
    };
    int DigitPairGap(const Font& font, int points, _TTF_Font* face, char a, char b);
    std::array<DigitPairs, 8> digitPairs_{};
    std::uint64_t digitPairUses_ = 0;
    void Submit(Command command);
    // The pixels a command surely replaces whole (an opaque fill or copy); empty otherwise.
    PixelRect Covered(const Command& command) const;
    // Drops the frame's commands that a later opaque one hides entirely (a board under a
    // full-screen ad): they neither draw nor count as changes.
    void DropHidden();
    void Run(const Command& command);
    void RunTexture(const Command& command);
    void RunFrame(const PixelRect* area, const std::vector<Command>& commands);
    // The squares whose commands differ from last frame's, grown so no inexact command is cut.
    void FindDamage();
    void DamageToRectangles();

    Display& display_;
    bool software_;
    std::size_t screenPixels_;
    TextCache text_;
    ResizeCache resized_;  // software rendering only
    std::optional<PixelRect> clip_;

    std::vector<TexturePtr>* prepared_ = nullptr;  // while preparing
    bool screenStarts_ = false;
    bool incremental_ = false;
    bool invalidated_ = true;
    bool verify_ = false;
    std::vector<Command> commands_;
    std::vector<std::uint8_t> dropped_;  // DropHidden's room
    // The frame's large opaque areas and the commands that make them: what comes before a
    // cover is drawn only where the cover leaves it showing.
    struct Cover {
        std::size_t command = 0;
        PixelRect cover{};
    };
    static constexpr std::size_t kLaterCovers = 8;
    std::vector<Cover> later_;
    // The pieces of `cut` that no cover of a later command hides: their count, kHidden when
    // none is left, or 0 when there would be too many (then the command is drawn uncut).
    using Pieces = std::array<PixelRect, 16>;
    static constexpr std::size_t kHidden = SIZE_MAX;
    std::size_t CutByLaterCovers(std::size_t index, const PixelRect& cut, Pieces& pieces) const;
    int squaresX_ = 0, squaresY_ = 0;
    std::vector<std::uint64_t> squareHash_, lastSquareHash_;
    std::vector<std::uint8_t> damaged_;
    std::vector<PixelRect> rectangles_;
    std::vector<std::uint32_t> verifyPixels_;
    std::vector<Command> verifyCommands_;  // the frame's commands before DropHidden
    DigitRun digits_;
    Redraws facts_;
};

}  // namespace pawpath::sdl
