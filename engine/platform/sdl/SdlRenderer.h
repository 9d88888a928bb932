// The SDL back end of the Renderer: quads through SDL_RenderGeometry (upright untinted ones by the
// copy call on the software renderer), onto a window or an offscreen surface that can be written
// to PNG. Textures loaded while it exists are decoded on worker threads (TextureDecoder), the ones
// asked for first; others the first time they are drawn.
#pragma once

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class TextureDecoder;

/// Design points (768 x 1356, y up) are stretched onto the frame with a separate factor per axis,
/// so the whole design area always fills it. The frame is the whole output unless setFrame puts
/// it inside: then the rest of the output (the bars) shows the clear colour and nothing is drawn
/// into it.
class SdlRenderer : public Renderer {
public:
    /// Draws with a window's renderer (not owned); call setOutputSize when the window resizes.
    SdlRenderer(SDL_Renderer* renderer, int outputWidth, int outputHeight);
    /// A software renderer drawing into an RGBA surface of this size; nullptr on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;

    /// The output's size in pixels; the frame becomes the whole output.
    void setOutputSize(int width, int height);
    /// The part of the output, in pixels from its top-left corner, that the design is drawn onto.
    void setFrame(int x, int y, int width, int height);
    int getOutputWidth() const { return _width; }
    int getOutputHeight() const { return _height; }

    void beginFrame(const Color4B& clear) override;
    void drawQuad(const Quad& quad) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void endFrame() override;

    /// Writes what was last drawn to a PNG file; false with a message on failure.
    bool savePNG(const std::string& file);
    /// The pixel at (x, y) of the output, y down from the top (offscreen renderers only; tests).
    Color4B readPixel(int x, int y) const;

    std::size_t decodedTextureCount() const { return _textures.size(); }
    /// Whether upright, untinted quads go through the copy call (and upright solid ones through
    /// the rectangle fill) instead of as triangles: on by default for
    /// SDL's software renderer (a blit is far cheaper there than two triangles), off for
    /// accelerated ones (triangles keep their batches long).
    void setCopyUprightQuads(bool copy) { _copyUpright = copy; }
    bool copiesUprightQuads() const { return _copyUpright; }
    /// Whether a frame that would draw what the picture on screen shows is skipped: the same quads
    /// in the same order, each with its texture, texels, colours and blend, under the same clips,
    /// and no corner more than half an output pixel from where it was drawn. No drawing, no
    /// present: the last picture stays, and something moving slowly is drawn anew each time it has
    /// gone half a pixel. Off by default (screenshots and benchmarks draw every frame); the desktop
    /// window turns it on, so a still scene costs its step and the visit, not a frame of fill.
    void setSkipsUnchangedFrames(bool skip);
    /// The next frame is drawn whatever it holds (the window was uncovered or switched to full
    /// screen). Resizing the output or the frame does the same.
    void redrawNextFrame() { _mustDraw = true; }
    /// With unchanged frames skipped: while the game is at rest (no input and nothing large
    /// changed for kLivelyFrames frames, two seconds), a change small enough to be drawn in part is drawn only
    /// once `frames` frames have gone since the last one drawn, so idle animations (a bouncing
    /// marker, a swaying title, a glow fading in and out) cost 1/`frames` of their drawing. 1 (the
    /// default) draws every change at once.
    void setIdleDrawInterval(int frames) { _idleInterval = std::max(1, frames); }
    /// The player did something: changes are drawn at once for the next kLivelyFrames frames, so
    /// a pressed button or a moved cursor shows in the next picture.
    void noteActivity() { _lively = kLivelyFrames; }
    static constexpr int kLivelyFrames = 120;
    /// Frames presented and frames skipped as unchanged since the renderer was made.
    std::size_t framesDrawn() const { return _framesDrawn; }
    std::size_t framesSkipped() const { return _framesSkipped; }
    /// True for a blended quad with no opacity at any corner: it changes no pixel, so no renderer
    /// draws it.
    static bool isInvisible(const Quad& quad);

private:
    /// What a frame asked for, in order, kept to compare with the next frame's.
    struct Command {
        enum class Kind : uint8_t { Draw, PushClip, PopClip } kind = Kind::Draw;
        Quad quad;
        uint64_t textureId = 0;  ///< the quad's texture by id: an address may be reused
        Rect clip;
    };
    void startFrame(const Color4B& clear);
    void draw(const Quad& quad);
    void clipTo(const Rect& worldRect);
    void unclip();
    bool looksLike(const Command& asked, const Command& shown) const;
    bool looksAsShown() const;
    bool damagedRegion(SDL_Rect& region, double& area, bool& fadeOnly) const;
    bool looksLikeButColour(const Command& asked, const Command& shown) const;
    bool keepCanvas();
    SDL_Texture* textureFor(const Texture& texture);
    void adoptDecoded();
    SDL_Texture* makeTexture(SDL_Surface* image);  ///< frees the surface
    bool drawAsCopy(const Quad& quad, SDL_Texture* texture);
    bool drawAsFill(const Quad& quad);
    void keepAlpha(SDL_Texture* texture, SDL_Surface* image);
    bool opaque(SDL_Texture* texture, const SDL_Rect& src);
    void applyClip();
    bool outsideClip(const Quad& quad) const;
    struct PixelBox {
        float x0, y0, x1, y1;
    };
    PixelBox pixelBox(const Quad& quad) const;
    /// Draws the quads gathered so far: consecutive quads of one texture and blend go to SDL in
    /// one SDL_RenderGeometry call.
    void flush();
    /// An upright rectangle on the screen whose texture runs a quarter turned to it.
    static bool turnedInItsRectangle(const Quad& quad);

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;  ///< offscreen target, owned with the renderer
    bool _ownsRenderer = false;
    int _width = 0, _height = 0;
    int _frameX = 0, _frameY = 0, _frameWidth = 0, _frameHeight = 0;
    float _scaleX = 1, _scaleY = 1;
    bool _copyUpright = true;
    bool _software = false;  ///< SDL's software renderer: it reads some triangle pairs as copies
    uint32_t _textureFormat = 0;  ///< SDL_PIXELFORMAT_UNKNOWN until the renderer says
    std::vector<Rect> _clips;  ///< pixel rects, already intersected
    Rect _visible{-1e9f, -1e9f, 2e9f, 2e9f};  ///< the pixels drawing may change now: output, frame, clip, part redrawn
    std::unordered_map<uint64_t, SDL_Texture*> _textures;
    std::unique_ptr<TextureDecoder> _decoder;  ///< pixels on their way
    bool _drewFrame = false;  ///< textures nobody asked for are decoded once a frame is out
    /// What the copy path knows of a texture's alpha (software renderer only).
    struct Opacity {
        bool known = false, allOpaque = false;
        int width = 0, height = 0;
        std::vector<uint8_t> alpha;
        std::unordered_map<uint64_t, bool> rects;  ///< source rectangles looked at, opaque or not
    };
    std::unordered_map<SDL_Texture*, Opacity> _opacity;
    struct Batch;
    std::unique_ptr<Batch> _batch;
    bool _skipUnchanged = false;
    bool _mustDraw = true;  ///< nothing shown yet, or the picture shown is no longer there
    Color4B _clear, _shownClear;
    std::vector<Command> _frame, _shown;  ///< the frame being asked for, the one on screen
    std::size_t _framesDrawn = 0, _framesSkipped = 0;
    int _idleInterval = 1;  ///< frames between drawn idle changes
    int _sinceDrawn = 0;    ///< frames asked for since the last one drawn
    int _lively = 0;        ///< frames left in which every change is drawn at once
    SDL_Texture* _canvas = nullptr;  ///< the picture on screen, when parts of it are drawn again
    bool _canvasCurrent = false;     ///< it holds what the window shows
    bool _noCanvas = false;          ///< the renderer cannot draw into textures
    Rect _damage;                    ///< while a part is drawn again, its pixels (else empty)
};

}  // namespace engine
