#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "platform/render/gl/UiPass.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/UiPictures.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Sprites.h"
#if SW_RENDER_TEXT
#include <future>

#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextShaper.h"
#endif

namespace sw {

namespace {

#if SW_RENDER_TEXT
// A font library made ahead on its own thread (PrepareInterfaceFonts), for the first pass that
// draws a text.
std::future<std::unique_ptr<FontLibrary>>& PreparedFonts() {
  static std::future<std::unique_ptr<FontLibrary>> prepared;
  return prepared;
}
#endif

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // target pixels, y down
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uInvSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x * uInvSize.x * 2.0 - 1.0, 1.0 - aPosition.y * uInvSize.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uAtlas;
uniform int uPicture;
void main() {
  // Sprites, plain quads (a solid texel of the sprite page) and glyphs are all coverage;
  // pictures are colour.
  vec4 t = texture(uAtlas, vUv);
  fragColor = uPicture == 1 ? vColor * t : vec4(vColor.rgb, vColor.a * t.r);
}
)";

constexpr Color kButtonColor{0.86f, 0.86f, 0.86f, 1};
constexpr Color kWheelColor{0.9f, 0.91f, 0.94f, 0.9f};
constexpr Color kWheelHeldColor{1.0f, 0.93f, 0.72f, 1};  // lit while a finger turns it
constexpr float kTwoPi = 6.28318531f;
constexpr float kRadians = 3.14159265f / 180.0f;
constexpr int kSpritePage = -1;
// Runs of picture n use page kPicturePage + n.
constexpr int kPicturePage = 1 << 20;
// A picture that cannot be read shows as a plain tile of this colour (times the image's).
constexpr Color kMissingPicture{0.3f, 0.33f, 0.4f, 1};

struct UiVertex {
  float x, y, u, v, r, g, b, a;
};

// Consecutive triangles drawn with one texture: a glyph page, or the sprite page.
struct Run {
  int page;
  GLint first;
  GLsizei count;
};

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A point of a widget in its own unturned frame (target pixels, y down).
struct Local {
  float x, y;
};

// From a widget's unturned frame to the target: a clockwise turn (as seen) about `pivot`, which
// itself lands at `to`.
struct Turn {
  float px = 0, py = 0, tx = 0, ty = 0, c = 1, s = 0;
  bool none = true;

  static Turn About(float px, float py, float degrees) {
    Turn t;
    t.px = t.tx = px;
    t.py = t.ty = py;
    if (std::fabs(degrees) > 1e-3f) {
      t.c = std::cos(degrees * kRadians);
      t.s = std::sin(degrees * kRadians);
      t.none = false;
    }
    return t;
  }
  // A turn by `degrees` in all about a point of the unturned frame (a wheel's own centre),
  // after which this turn carries that point round.
  Turn Around(float qx, float qy, float degrees) const {
    Turn t = About(qx, qy, degrees);
    Apply(qx, qy, t.tx, t.ty);
    return t;
  }
  void Apply(float x, float y, float& ox, float& oy) const {
    const float dx = x - px, dy = y - py;
    ox = tx + dx * c - dy * s;
    oy = ty + dx * s + dy * c;
  }
};

// Position to texture coordinate along one axis: linear, or in three cells when nine-sliced.
struct Axis {
  float p[4], t[4];
  int cells;

  static Axis Linear(float p0, float p1, float t0, float t1) { return {{p0, p1, p1, p1}, {t0, t1, t1, t1}, 1}; }
  // `b` target pixels at each end show `tb` of texture unstretched.
  static Axis Sliced(float p0, float p1, float b, float t0, float t1, float tb) {
    return {{p0, p0 + b, p1 - b, p1}, {t0, t0 + tb, t1 - tb, t1}, 3};
  }
  float Map(int cell, float x) const {
    const float span = p[cell + 1] - p[cell];
    return span > 0 ? t[cell] + (x - p[cell]) / span * (t[cell + 1] - t[cell]) : t[cell];
  }
};

// Keeps the part of a convex polygon on one side of an axis-aligned line.
int ClipPolygon(const Local* in, int n, Local* out, bool alongX, float bound, bool keepAbove) {
  auto inside = [&](const Local& v) {
    const float k = alongX ? v.x : v.y;
    return keepAbove ? k >= bound : k <= bound;
  };
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Local& a = in[i];
    const Local& b = in[(i + 1) % n];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out[m++] = a;
    if (ia != ib) {
      const float ka = alongX ? a.x : a.y, kb = alongX ? b.x : b.y;
      const float f = (bound - ka) / (kb - ka);
      out[m++] = alongX ? Local{bound, a.y + (b.y - a.y) * f} : Local{a.x + (b.x - a.x) * f, bound};
    }
  }
  return m;
}

}  // namespace

struct UiPass::Impl {
  GLuint program = 0, vao = 0, vbo = 0, spriteTexture = 0;
  GLint invSize = -1, atlasSampler = -1, pictureMode = -1;
  size_t vboCapacity = 0;  // vertices
  const SpriteAtlas* sprites = nullptr;
  Engine* engine = nullptr;  // while drawing, for warnings
  std::vector<std::string> warnedSprites;
  const Canvas* canvas = nullptr;  // the engine's, laid out for this frame
  std::vector<UiVertex> vertices;
  std::vector<Run> runs;
  std::vector<GLuint> pageTextures;
  UiPictures pictures;
#if SW_RENDER_TEXT
  // Made when the first text is drawn: looking up the fonts takes a while.
  std::unique_ptr<FontLibrary> fonts;
  std::unique_ptr<GlyphAtlas> atlas;
  std::unique_ptr<TextShaper> shaper;
#endif

  void Vertex(int page, float x, float y, float u, float v, const Color& c) {
    if (runs.empty() || runs.back().page != page) runs.push_back({page, static_cast<GLint>(vertices.size()), 0});
    vertices.push_back({x, y, u, v, c.r, c.g, c.b, c.a});
    ++runs.back().count;
  }

  // A quad with its own texture coordinates (glyphs).
  void Quad(int page, const Turn& turn, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            const Color& c) {
    if (x1 <= x0 || y1 <= y0 || c.a <= 0) return;
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1}, us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    float ox[4], oy[4];
    for (int i = 0; i < 4; ++i) turn.Apply(xs[i], ys[i], ox[i], oy[i]);
    for (int i : {0, 1, 2, 0, 2, 3}) Vertex(page, ox[i], oy[i], us[i], vs[i], c);
  }

  // A convex polygon of a widget's frame, textured through the axes' maps: cut along the cells'
  // edges, since the map is linear only within a cell.
  void Mapped(const Turn& turn, const Local* poly, int n, const Axis& ax, const Axis& ay, const Color& c,
              int page = kSpritePage) {
    if (n < 3 || c.a <= 0) return;
    for (int i = 0; i < ax.cells; ++i) {
      if (ax.p[i + 1] <= ax.p[i]) continue;
      for (int j = 0; j < ay.cells; ++j) {
        if (ay.p[j + 1] <= ay.p[j]) continue;
        Local a[16], b[16];
        int m = ClipPolygon(poly, n, a, true, ax.p[i], true);
        m = ClipPolygon(a, m, b, true, ax.p[i + 1], false);
        m = ClipPolygon(b, m, a, false, ay.p[j], true);
        m = ClipPolygon(a, m, b, false, ay.p[j + 1], false);
        if (m < 3) continue;
        float x[16], y[16], u[16], v[16];
        for (int k = 0; k < m; ++k) {
          turn.Apply(b[k].x, b[k].y, x[k], y[k]);
          u[k] = ax.Map(i, b[k].x);
          v[k] = ay.Map(j, b[k].y);
        }
        for (int k = 1; k + 1 < m; ++k)
          for (int q : {0, k, k + 1}) Vertex(page, x[q], y[q], u[q], v[q], c);
      }
    }
  }

  void Rect(const Turn& turn, float x0, float y0, float x1, float y1, const Axis& ax, const Axis& ay, const Color& c,
            int page = kSpritePage) {
    if (x1 <= x0 || y1 <= y0) return;
    const Local poly[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Mapped(turn, poly, 4, ax, ay, c, page);
  }

  // The texture maps of a sprite stretched over `r`; no sprite: the solid texel everywhere.
  void Axes(const SpriteAtlas::Entry* sprite, const PixelRect& r, Axis& ax, Axis& ay) const {
    if (!sprite) {
      ax = Axis::Linear(r.x, r.x + r.w, sprites->solidU(), sprites->solidU());
      ay = Axis::Linear(r.y, r.y + r.h, sprites->solidV(), sprites->solidV());
      return;
    }
    const int border = sprite->image->border;
    if (border <= 0) {
      ax = Axis::Linear(r.x, r.x + r.w, sprite->u0, sprite->u1);
      ay = Axis::Linear(r.y, r.y + r.h, sprite->v0, sprite->v1);
      return;
    }
    // Corners at their size on the canvas, shrunk alike on both axes when the rect is too
    // small for them, so they stay round.
    const float b = std::min({static_cast<float>(border) * canvas->scale(), r.w * 0.5f, r.h * 0.5f});
    const float tb = static_cast<float>(border) / static_cast<float>(SpriteAtlas::kPageSize);
    ax = Axis::Sliced(r.x, r.x + r.w, b, sprite->u0, sprite->u1, tb);
    ay = Axis::Sliced(r.y, r.y + r.h, b, sprite->v0, sprite->v1, tb);
  }

  // The sprite of that name, or null (drawn as a plain rect). An unknown name is warned of once.
  const SpriteAtlas::Entry* Sprite(std::string_view name, const Component& owner) {
    if (name.empty()) return nullptr;
    if (const SpriteAtlas::Entry* e = sprites->Find(name)) return e;
    if (std::find(warnedSprites.begin(), warnedSprites.end(), name) == warnedSprites.end()) {
      warnedSprites.emplace_back(name);
      std::string quoted(1, '"');
      quoted.append(name).push_back('"');
      if (engine)
        engine->log().WarnOnce("sprite " + quoted,
                               "no sprite " + quoted + " (on " + owner.gameObject().Path() + "): drawn as a plain rect");
    }
    return nullptr;
  }

  // A pie from the bottom centre round clockwise (as seen), reaching the rect's edges, so a full
  // fill covers the whole rect.
  void Pie(const Turn& turn, const PixelRect& r, float amount, const Axis& ax, const Axis& ay, const Color& c,
           int page = kSpritePage) {
    if (amount <= 0 || r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f, hw = r.w * 0.5f, hh = r.h * 0.5f;
    const float end = std::min(amount, 1.0f) * kTwoPi;
    auto at = [&](float angle) {
      const float dx = -std::sin(angle), dy = std::cos(angle);
      float t = 1e30f;
      if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
      if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
      return Local{cx + dx * t, cy + dy * t};
    };
    // Even steps plus the corners, which straight chords between steps would cut off.
    float angles[64 + 4 + 1];
    int n = 0;
    constexpr int kSteps = 64;
    for (int k = 0; k < kSteps && k * kTwoPi / kSteps < end; ++k) angles[n++] = k * kTwoPi / kSteps;
    const float corners[4][2] = {{-hw, hh}, {-hw, -hh}, {hw, -hh}, {hw, hh}};
    for (const auto& k : corners) {
      float a = std::atan2(-k[0], k[1]);
      if (a < 0) a += kTwoPi;
      if (a < end) angles[n++] = a;
    }
    angles[n++] = end;
    std::sort(angles, angles + n);
    for (int i = 0; i + 1 < n; ++i)
      if (angles[i + 1] > angles[i]) {
        const Local tri[3] = {{cx, cy}, at(angles[i]), at(angles[i + 1])};
        Mapped(turn, tri, 3, ax, ay, c, page);
      }
  }

  void AddImage(const CanvasItem& item, const Image& image, const Color& tint) {
    Color c = Times(image.color, tint);
    if (c.a <= 0) return;
    const PixelRect& r = item.rect;
    Axis ax, ay;
    int page = kSpritePage;
    if (!image.picture.empty()) {
      const int index = Picture(image);
      if (index >= 0) {
        page = kPicturePage + index;
        ax = Axis::Linear(r.x, r.x + r.w, 0, 1);
        ay = Axis::Linear(r.y, r.y + r.h, 0, 1);
      } else {
        c = Times(c, kMissingPicture);
        Axes(nullptr, r, ax, ay);
      }
    } else {
      Axes(Sprite(image.sprite, image), r, ax, ay);
    }
    const Turn turn = Turn::About(item.pivotX, item.pivotY, item.rotation);
    const float amount = image.filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
    switch (image.filled ? image.fillMethod : FillMethod::Horizontal) {
      case FillMethod::Horizontal:  // from the left
        Rect(turn, r.x, r.y, r.x + r.w * amount, r.y + r.h, ax, ay, c, page);
        break;
      case FillMethod::Vertical:  // from the bottom
        Rect(turn, r.x, r.y + r.h * (1 - amount), r.x + r.w, r.y + r.h, ax, ay, c, page);
        break;
      case FillMethod::Radial360:
        Pie(turn, r, amount, ax, ay, c, page);
        break;
    }
  }

  // The picture's index among the uploaded ones, or -1; a file that cannot be read is warned of
  // once, when it is first tried.
  int Picture(const Image& image) {
    std::string error;
    bool fresh = false;
    const int index = pictures.Find(image.picture, error, fresh);
    if (index < 0 && fresh && engine)
      engine->log().WarnOnce("picture " + image.picture,
                             error + " (on " + image.gameObject().Path() + "): drawn as a plain tile");
    return index;
  }

  void AddSlider(const CanvasItem& item) {
    const Slider& sl = *item.slider;
    const PixelRect& r = item.rect;
    const Turn turn = Turn::About(item.pivotX, item.pivotY, item.rotation);
    const float fade = sl.interactable ? 1.0f : 0.5f;
    Axis ax, ay;
    if (sl.drag == SliderDrag::Rotary) {
      // The sprite in the largest centred square, turned by the value about its centre.
      const float side = std::min(r.w, r.h), x0 = r.x + (r.w - side) * 0.5f, y0 = r.y + (r.h - side) * 0.5f;
      const float half = (sl.maxValue - sl.minValue) * 0.5f;
      const float angle = half > 0 ? (sl.value() - sl.middle()) / half * sl.maxAngle : 0.0f;
      const Turn wheel = turn.Around(x0 + side * 0.5f, y0 + side * 0.5f, item.rotation + angle);
      Axes(Sprite(sl.sprite, sl), {x0, y0, side, side}, ax, ay);
      Color c = sl.dragging() ? kWheelHeldColor : kWheelColor;
      c.a *= fade;
      Rect(wheel, x0, y0, x0 + side, y0 + side, ax, ay, c);
      return;
    }
    // A rounded track, filled up to the value, and a round knob there.
    const float range = sl.maxValue - sl.minValue;
    const float t = range > 0 ? std::clamp((sl.value() - sl.minValue) / range, 0.0f, 1.0f) : 0.0f;
    const float trackH = r.h * 0.3f, trackY = r.y + (r.h - trackH) * 0.5f;
    Axes(Sprite(sl.trackSprite, sl), {r.x, trackY, r.w, trackH}, ax, ay);
    Rect(turn, r.x, trackY, r.x + r.w, trackY + trackH, ax, ay, {0.15f, 0.16f, 0.2f, 0.8f * fade});
    Rect(turn, r.x, trackY, r.x + r.w * t, trackY + trackH, ax, ay, {1.0f, 0.75f, 0.3f, fade});
    const float knob = r.h, knobX = r.x + r.w * t - knob * 0.5f;
    Axes(Sprite(sl.knobSprite, sl), {knobX, r.y, knob, knob}, ax, ay);
    Rect(turn, knobX, r.y, knobX + knob, r.y + knob, ax, ay, {0.95f, 0.95f, 0.95f, fade});
  }

  void AddText([[maybe_unused]] const CanvasItem& item, [[maybe_unused]] const Text& text) {
#if SW_RENDER_TEXT
    const PixelRect& r = item.rect;
    if (text.text.empty() || text.color.a <= 0) return;
    if (!shaper) {
      fonts = PreparedFonts().valid() ? PreparedFonts().get() : nullptr;
      if (!fonts) fonts = std::make_unique<FontLibrary>();
      atlas = std::make_unique<GlyphAtlas>(*fonts);
      shaper = std::make_unique<TextShaper>(*fonts, *atlas);
    }
    const auto layout = shaper->Layout(text.text, TextStyleFor(text, r.w, r.h, item.scale));
    const float inv = 1.0f / static_cast<float>(atlas->pageSize());
    const Turn turn = Turn::About(item.pivotX, item.pivotY, item.rotation);
    // Upright, on whole pixels, so each texel of the coverage lands on one pixel and the text
    // stays sharp; turned, there is nothing to keep sharp.
    const bool snap = turn.none;
    const float ox = snap ? std::round(r.x) : r.x, oy = snap ? std::round(r.y) : r.y;
    for (const PositionedGlyph& g : layout->glyphs) {
      if (g.page < 0 || g.atlasRect.empty()) continue;
      const float x0 = ox + (snap ? std::round(g.x) : g.x), y0 = oy + (snap ? std::round(g.y) : g.y);
      const AtlasRect& a = g.atlasRect;
      Quad(g.page, turn, x0, y0, x0 + a.w, y0 + a.h, a.x * inv, a.y * inv, (a.x + a.w) * inv, (a.y + a.h) * inv,
           text.color);
    }
#endif
  }

  void UploadSprites() {
    const int size = SpriteAtlas::kPageSize;
    glGenTextures(1, &spriteTexture);
    glBindTexture(GL_TEXTURE_2D, spriteTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, sprites->pixels().data());
    // A few mip levels, so a sprite drawn small stays smooth; the gutter keeps them apart. Made
    // here by averaging 2x2 texels: a software rasteriser's glGenerateMipmap builds its blit
    // shaders for it first, some 90 ms at the start of every run.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, SpriteAtlas::kMipLevels);
    std::vector<uint8_t> level = sprites->pixels(), next;
    for (int mip = 1, from = size; mip <= SpriteAtlas::kMipLevels; ++mip, from /= 2) {
      const int to = from / 2;
      next.resize(static_cast<size_t>(to) * static_cast<size_t>(to));
      for (int y = 0; y < to; ++y)
        for (int x = 0; x < to; ++x) {
          const uint8_t* a = &level[static_cast<size_t>(2 * y) * static_cast<size_t>(from) + static_cast<size_t>(2 * x)];
          const uint8_t* b = a + from;
          next[static_cast<size_t>(y) * static_cast<size_t>(to) + static_cast<size_t>(x)] =
              static_cast<uint8_t>((a[0] + a[1] + b[0] + b[1] + 2) / 4);
        }
      glTexImage2D(GL_TEXTURE_2D, mip, GL_R8, to, to, 0, GL_RED, GL_UNSIGNED_BYTE, next.data());
      level.swap(next);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  void UploadPages() {
#if SW_RENDER_TEXT
    if (!atlas) return;
    const int size = atlas->pageSize();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < atlas->pageCount(); ++i) {
      const AtlasPage& page = atlas->page(i);
      const bool fresh = static_cast<size_t>(i) >= pageTextures.size();
      if (!fresh && !page.dirty) continue;
      if (fresh) {
        GLuint t = 0;
        glGenTextures(1, &t);
        pageTextures.push_back(t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, page.pixels.data());
      } else {
        glBindTexture(GL_TEXTURE_2D, pageTextures[static_cast<size_t>(i)]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_RED, GL_UNSIGNED_BYTE, page.pixels.data());
      }
      atlas->ClearDirty(i);
    }
#endif
  }
};

void PrepareInterfaceFonts() {
#if SW_RENDER_TEXT
  if (!PreparedFonts().valid())
    PreparedFonts() = std::async(std::launch::async, [] { return std::make_unique<FontLibrary>(); });
#endif
}

UiPass::UiPass() : impl_(std::make_unique<Impl>()) {}

UiPass::~UiPass() {
  Impl& m = *impl_;
  if (m.spriteTexture) glDeleteTextures(1, &m.spriteTexture);
  if (!m.pageTextures.empty()) glDeleteTextures(static_cast<GLsizei>(m.pageTextures.size()), m.pageTextures.data());
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.program) glDeleteProgram(m.program);
}

bool UiPass::Init(GlApi api, std::string& error) {
  Impl& m = *impl_;
  const std::string head = ShaderHeader(api);
  m.program = LinkProgram(head + kUiVertex, head + kUiFragment, "interface", error);
  if (!m.program) return false;
  m.invSize = glGetUniformLocation(m.program, "uInvSize");
  m.atlasSampler = glGetUniformLocation(m.program, "uAtlas");
  m.pictureMode = glGetUniformLocation(m.program, "uPicture");

  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  m.sprites = &SpriteAtlas::Get();
  m.UploadSprites();
  m.vertices.reserve(6 * 1024);
  m.runs.reserve(64);
  return true;
}

int UiPass::Draw(Engine& engine, int width, int height) {
  Impl& m = *impl_;
  if (width <= 0 || height <= 0) return 0;
  m.canvas = &UiWidgets::Of(engine).LayoutForDrawing(width, height);
  if (m.canvas->items().empty()) return 0;
  m.vertices.clear();
  m.runs.clear();
  m.engine = &engine;
  for (const CanvasItem& item : m.canvas->items()) {
    const Color tint = item.button ? Canvas::ButtonTint(*item.button) : Color{};
    switch (item.kind) {
      case CanvasItemKind::Image:
        m.AddImage(item, *static_cast<const Image*>(item.widget), tint);
        break;
      case CanvasItemKind::Button: {
        const PixelRect& r = item.rect;
        Axis ax, ay;
        m.Axes(nullptr, r, ax, ay);
        m.Rect(Turn::About(item.pivotX, item.pivotY, item.rotation), r.x, r.y, r.x + r.w, r.y + r.h, ax, ay,
               Times(kButtonColor, tint));
        break;
      }
      case CanvasItemKind::Text:
        m.AddText(item, *static_cast<const Text*>(item.widget));
        break;
      case CanvasItemKind::Slider:
        m.AddSlider(item);
        break;
    }
  }
  m.engine = nullptr;
  if (m.vertices.empty()) return 0;
  // Shaping above may have added glyphs: the pages go up before anything samples them.
  m.UploadPages();

  glUseProgram(m.program);
  glUniform2f(m.invSize, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
  glUniform1i(m.atlasSampler, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  if (m.vertices.size() > m.vboCapacity) m.vboCapacity = std::max(m.vertices.size(), m.vboCapacity * 2);
  // A fresh store each frame, so the driver need not wait for the last frame's draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vboCapacity * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(UiVertex)),
                  m.vertices.data());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  int calls = 0;
  int mode = 0;
  glUniform1i(m.pictureMode, mode);
  for (const Run& run : m.runs) {
    GLuint texture = m.spriteTexture;
    const bool picture = run.page >= kPicturePage;
    if (picture) {
      texture = m.pictures.Texture(run.page - kPicturePage);
    } else if (run.page != kSpritePage) {
      if (run.page < 0 || static_cast<size_t>(run.page) >= m.pageTextures.size()) continue;
      texture = m.pageTextures[static_cast<size_t>(run.page)];
    }
    if (mode != (picture ? 1 : 0)) glUniform1i(m.pictureMode, mode = picture ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
    ++calls;
  }
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  return calls;
}

}  // namespace sw
