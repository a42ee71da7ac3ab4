#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "platform/render/gl/UiPass.h"
#include "platform/render/gl/GlShader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Canvas.h"
#if SW_RENDER_TEXT
#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextShaper.h"
#endif

namespace sw {

namespace {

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
uniform int uGlyph;  // 1: the atlas page's coverage is the alpha
void main() {
  vec4 c = vColor;
  if (uGlyph == 1) c.a *= texture(uAtlas, vUv).r;
  fragColor = c;
}
)";

constexpr Color kButtonColor{0.86f, 0.86f, 0.86f, 1};
constexpr float kTwoPi = 6.28318531f;

struct UiVertex {
  float x, y, u, v, r, g, b, a;
};

// Consecutive triangles drawn with one texture (page -1: plain colour).
struct Run {
  int page;
  GLint first;
  GLsizei count;
};

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

struct UiPass::Impl {
  GLuint program = 0, vao = 0, vbo = 0;
  GLint invSize = -1, glyph = -1, atlasSampler = -1;
  size_t vboCapacity = 0;  // vertices
  Canvas canvas;
  std::vector<UiVertex> vertices;
  std::vector<Run> runs;
  std::vector<GLuint> pageTextures;
#if SW_RENDER_TEXT
  // Made when the first text is drawn: looking up the fonts takes a while.
  std::unique_ptr<FontLibrary> fonts;
  std::unique_ptr<GlyphAtlas> atlas;
  std::unique_ptr<TextShaper> shaper;
#endif

  void Triangle(int page, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    if (runs.empty() || runs.back().page != page)
      runs.push_back({page, static_cast<GLint>(vertices.size()), 0});
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    runs.back().count += 3;
  }

  void Quad(int page, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            const Color& c) {
    if (x1 <= x0 || y1 <= y0 || c.a <= 0) return;
    const UiVertex tl{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, tr{x1, y0, u1, v0, c.r, c.g, c.b, c.a},
        br{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, bl{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    Triangle(page, tl, tr, br);
    Triangle(page, tl, br, bl);
  }

  // A pie from the bottom centre round clockwise (as seen), reaching the rect's edges, so a full
  // fill covers the whole rect.
  void Pie(const PixelRect& r, float amount, const Color& c) {
    if (amount <= 0 || r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f, hw = r.w * 0.5f, hh = r.h * 0.5f;
    const float end = std::min(amount, 1.0f) * kTwoPi;
    auto at = [&](float angle) {
      const float dx = -std::sin(angle), dy = std::cos(angle);
      float t = 1e30f;
      if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
      if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
      return UiVertex{cx + dx * t, cy + dy * t, 0, 0, c.r, c.g, c.b, c.a};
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
    const UiVertex centre{cx, cy, 0, 0, c.r, c.g, c.b, c.a};
    for (int i = 0; i + 1 < n; ++i)
      if (angles[i + 1] > angles[i]) Triangle(-1, centre, at(angles[i]), at(angles[i + 1]));
  }

  void AddImage(const Image& image, const PixelRect& r, const Color& tint) {
    const Color c = Times(image.color, tint);
    if (!image.filled) {
      Quad(-1, r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 0, 0, c);
      return;
    }
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    switch (image.fillMethod) {
      case FillMethod::Horizontal:  // from the left
        Quad(-1, r.x, r.y, r.x + r.w * amount, r.y + r.h, 0, 0, 0, 0, c);
        break;
      case FillMethod::Vertical:  // from the bottom
        Quad(-1, r.x, r.y + r.h * (1 - amount), r.x + r.w, r.y + r.h, 0, 0, 0, 0, c);
        break;
      case FillMethod::Radial360:
        Pie(r, amount, c);
        break;
    }
  }

  void AddText([[maybe_unused]] const Text& text, [[maybe_unused]] const PixelRect& r) {
#if SW_RENDER_TEXT
    if (text.text.empty() || text.color.a <= 0) return;
    if (!shaper) {
      fonts = std::make_unique<FontLibrary>();
      atlas = std::make_unique<GlyphAtlas>(*fonts);
      shaper = std::make_unique<TextShaper>(*fonts, *atlas);
    }
    TextStyle style;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * canvas.scale())));
    style.alignment = text.alignment;
    style.boxWidth = r.w;
    style.boxHeight = r.h;
    const auto layout = shaper->Layout(text.text, style);
    const float inv = 1.0f / static_cast<float>(atlas->pageSize());
    // Whole pixels, so each texel of the coverage lands on one pixel and the text stays sharp.
    const float ox = std::round(r.x), oy = std::round(r.y);
    for (const PositionedGlyph& g : layout->glyphs) {
      if (g.page < 0 || g.atlasRect.empty()) continue;
      const float x0 = ox + std::round(g.x), y0 = oy + std::round(g.y);
      const AtlasRect& a = g.atlasRect;
      Quad(g.page, x0, y0, x0 + a.w, y0 + a.h, a.x * inv, a.y * inv, (a.x + a.w) * inv, (a.y + a.h) * inv,
           text.color);
    }
#endif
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

UiPass::UiPass() : impl_(std::make_unique<Impl>()) {}

UiPass::~UiPass() {
  Impl& m = *impl_;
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
  m.glyph = glGetUniformLocation(m.program, "uGlyph");
  m.atlasSampler = glGetUniformLocation(m.program, "uAtlas");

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
  m.vertices.reserve(6 * 256);
  m.runs.reserve(64);
  return true;
}

int UiPass::Draw(const Engine& engine, int width, int height) {
  Impl& m = *impl_;
  if (width <= 0 || height <= 0) return 0;
  m.canvas.Layout(engine, width, height);
  if (m.canvas.items().empty()) return 0;
  m.vertices.clear();
  m.runs.clear();
  for (const CanvasItem& item : m.canvas.items()) {
    const Color tint = item.button ? Canvas::ButtonTint(*item.button) : Color{};
    switch (item.kind) {
      case CanvasItemKind::Image:
        m.AddImage(*static_cast<const Image*>(item.widget), item.rect, tint);
        break;
      case CanvasItemKind::Button:
        m.Quad(-1, item.rect.x, item.rect.y, item.rect.x + item.rect.w, item.rect.y + item.rect.h, 0, 0, 0, 0,
               Times(kButtonColor, tint));
        break;
      case CanvasItemKind::Text:
        m.AddText(*static_cast<const Text*>(item.widget), item.rect);
        break;
      case CanvasItemKind::Slider: {
        const Slider& sl = *item.slider;
        const PixelRect& r = item.rect;
        const float range = sl.maxValue - sl.minValue;
        const float t = range > 0 ? std::clamp((sl.value() - sl.minValue) / range, 0.0f, 1.0f) : 0.0f;
        const float fade = sl.interactable ? 1.0f : 0.5f;
        const float trackH = r.h * 0.3f, trackY = r.y + (r.h - trackH) * 0.5f;
        m.Quad(-1, r.x, trackY, r.x + r.w, trackY + trackH, 0, 0, 0, 0, {0.15f, 0.16f, 0.2f, 0.8f * fade});
        m.Quad(-1, r.x, trackY, r.x + r.w * t, trackY + trackH, 0, 0, 0, 0, {1.0f, 0.75f, 0.3f, fade});
        const float knob = r.h, knobX = r.x + r.w * t - knob * 0.5f;
        m.Quad(-1, knobX, r.y, knobX + knob, r.y + knob, 0, 0, 0, 0, {0.95f, 0.95f, 0.95f, fade});
        break;
      }
    }
  }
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
  for (const Run& run : m.runs) {
    const bool glyph = run.page >= 0 && static_cast<size_t>(run.page) < m.pageTextures.size();
    if (run.page >= 0 && !glyph) continue;
    glUniform1i(m.glyph, glyph ? 1 : 0);
    if (glyph) glBindTexture(GL_TEXTURE_2D, m.pageTextures[static_cast<size_t>(run.page)]);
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
