/*
 * Draws a frame into an offscreen target by running the passes in a fixed order, then resolves it
 * and, if asked, copies it to the window. Init has to succeed first: it builds the passes, then
 * the white fallback texture, then the optional font. Passes share GL state, so the order of draws
 * and state changes matters. Textures created by callers live in a map and are looked up by id
 * while the UI is drawn.
 */
#include "gfx/renderer.h"

#include <chrono>
#include <optional>
#include <unordered_map>

#include "gfx/ball_pass.h"
#include "gfx/burst_pass.h"
#include "gfx/camera_math.h"
#include "gfx/font_locator.h"
#include "gfx/gfx_log.h"
#include "gfx/gl_api.h"
#include "gfx/label_pass.h"
#include "gfx/peg_pass.h"
#include "gfx/render_target.h"
#include "gfx/rope_pass.h"
#include "gfx/shaft_pass.h"
#include "gfx/trail_pass.h"
#include "gfx/ui_pass.h"

namespace gfx {
namespace {

constexpr int kMaxFrameSide = 16384;  // beyond any real window; guards buffer sizes

// glGetString returns null on an error, which a std::string must not be built from.
std::string GlString(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "unknown";
}

// A linearly filtered, edge-clamped 2D texture; rows as given (first row at v = 0).
GlObject UploadTexture(GLint internalFormat, GLenum format, int width, int height,
                       const void* pixels) {
  GlObject texture = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.Id());
  // The default alignment of 4 expects padded rows: a one-byte-per-pixel font atlas 5 pixels wide
  // would be read as 8 bytes per row, skewing the image and running past its end.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
               pixels);
  // The default minification filter needs mipmaps. Only level 0 is uploaded, so without this the
  // texture would be incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

// Undoes what SetBlendedState left behind from the previous frame, so the solid passes do not
// depend on it.
void SetOpaqueState() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Meshes wind so that (b - a) x (c - a) points out of the surface; through the scene's
  // left-handed camera such faces appear clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
}

// Depth is never written here, so blended surfaces do not hide one another; depthTest decides
// whether solid geometry can still hide them. Culling is off, so quads show from both sides.
void SetBlendedState(bool depthTest) {
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Half-transparent red is written as (0.5, 0, 0, 0.5); over white it gives (1, 0.5, 0.5).
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // every blended shader writes premultiplied
}

}  // namespace

struct Renderer::Impl {
  RendererSettings settings;
  bool ready = false;
  ShaftPass shaft;
  RopePass ropes;
  PegPass pegs;
  BallPass balls;
  TrailPass trails;
  BurstPass bursts;
  LabelPass labels;
  UiPass ui;
  RenderTarget target;
  std::optional<FontAtlas> font;
  GlObject fontTexture;
  GlObject whiteTexture;  // stands in for textures that were destroyed or never made
  std::unordered_map<TextureId, GlObject> textures;
  // Starts at 1 because CreateTexture returns 0 for failure.
  TextureId nextTexture = 1;
  FrameStats stats;
  // Set while the target cannot be prepared, so a lasting failure is logged once and not on each
  // frame; a success re-arms the message.
  bool targetFailed = false;

  bool BuildPasses() {
    std::string error;
    // Stops at the first pass that fails, so error holds that pass's reason.
    const bool ok = shaft.Init(error) && ropes.Init(error) && pegs.Init(error) &&
                    balls.Init(error) && trails.Init(error) && bursts.Init(error) &&
                    labels.Init(error) && ui.Init(error);
    if (!ok) LogChannel().Error("renderer: " + error);
    return ok;
  }

  // An early return leaves the font empty; Text() then reports no atlas and texture 0, and Init
  // still succeeds.
  void LoadFont() {
    const auto path = LocateFont(settings.fontPath);
    if (!path) return;
    font = FontAtlas::Load(*path, settings.font);
    if (!font) return;
    fontTexture =
        UploadTexture(GL_R8, GL_RED, font->Width(), font->Height(), font->Pixels().data());
  }

  TextResources Text() const {
    return {font ? &*font : nullptr, fontTexture ? fontTexture.Id() : 0};
  }

  GLuint TextureName(TextureId id) const {
    const auto found = textures.find(id);
    return found != textures.end() ? found->second.Id() : whiteTexture.Id();
  }

  // The solid passes write depth first, so that trails and bursts can be hidden behind them.
  // Labels and then the UI ignore depth and land on top. The shaft is drawn before any state is
  // set here.
  void DrawPasses(const PassInput& input) {
    shaft.Draw(input);
    SetOpaqueState();
    ropes.Draw(input);
    pegs.Draw(input);
    balls.Draw(input);
    SetBlendedState(true);
    trails.Draw(input);
    bursts.Draw(input);
    SetBlendedState(false);
    labels.Draw(input, Text());
    ui.Draw(input, Text(), [this](TextureId id) { return TextureName(id); });
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can only delete Impl where its type is complete.
Renderer::~Renderer() = default;

bool Renderer::Init(const RendererSettings& settings) {
  impl_->settings = settings;
  impl_->ready = impl_->BuildPasses();
  if (!impl_->ready) return false;
  constexpr std::uint8_t kWhite[4] = {255, 255, 255, 255};
  impl_->whiteTexture = UploadTexture(GL_RGBA8, GL_RGBA, 1, 1, kWhite);
  impl_->LoadFont();
  LogChannel().Info("renderer ready on " + ContextDescription() +
                                    (HasText() ? "" : " (no text: font missing)"));
  return true;
}

bool Renderer::Ready() const { return impl_->ready; }
bool Renderer::HasText() const { return impl_->Text().Available(); }
const FontAtlas* Renderer::Font() const { return impl_->font ? &*impl_->font : nullptr; }
const FrameStats& Renderer::LastFrameStats() const { return impl_->stats; }

void Renderer::Render(const FrameDesc& frame, int width, int height) {
  const auto start = std::chrono::steady_clock::now();
  // Reset before the checks, so a refused or failed frame reports zeros instead of the previous
  // frame's figures.
  impl_->stats = {};
  if (!impl_->ready || width <= 0 || height <= 0 || width > kMaxFrameSide ||
      height > kMaxFrameSide) {
    return;
  }
  std::string error;
  if (!impl_->target.Prepare(width, height, impl_->settings.msaaSamples, error)) {
    if (!impl_->targetFailed) LogChannel().Error("renderer: " + error);
    impl_->targetFailed = true;
    return;
  }
  impl_->targetFailed = false;
  impl_->target.BindForDrawing();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // glClear obeys the depth mask, and the previous frame ended with it off. Without this line the
  // old depth values would survive and hide new geometry.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const glm::vec2 viewport(static_cast<float>(width), static_cast<float>(height));
  // The height was checked to be positive, so the aspect ratio is finite; 1920 x 1080 gives about
  // 1.78.
  const CameraMatrices camera = ComputeCameraMatrices(frame.camera, viewport.x / viewport.y);
  impl_->DrawPasses(PassInput{frame, camera, viewport, impl_->stats});
  impl_->target.Finish(impl_->settings.presentToWindow);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  impl_->stats.cpuMilliseconds = spent.count();
}

void Renderer::WaitForGpu() const { glFinish(); }

ImageRgba Renderer::ReadPixels() const { return impl_->target.Read(); }

TextureId Renderer::CreateTexture(const ImageRgba& image) {
  const std::size_t expected =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  // The size must match exactly, since glTexImage2D reads width * height * 4 bytes without knowing
  // how long the buffer is.
  if (!impl_->ready || image.Empty() || image.pixels.size() != expected) return 0;
  GlObject texture =
      UploadTexture(GL_RGBA8, GL_RGBA, image.width, image.height, image.pixels.data());
  // Ids count upwards instead of reusing freed ones, so a stale id draws white rather than a newer
  // image.
  const TextureId id = impl_->nextTexture++;
  impl_->textures.emplace(id, std::move(texture));
  return id;
}

// Erasing an unknown id, or 0, does nothing.
void Renderer::DestroyTexture(TextureId texture) { impl_->textures.erase(texture); }

std::string Renderer::ContextDescription() const {
  return GlString(GL_VERSION) + ", " + GlString(GL_RENDERER);
}

}  // namespace gfx
