// The scene on OpenGL: one lit shader for every mesh (sun, ambient, point and spot lights, fog),
// a sky drawn behind what is there, and particle billboards (ParticleSimulation moves them), then
// the interface widgets over it all (UiPass). What is drawn comes from the engine's
// RenderRegistry. Meshes go to the GPU once, keyed by the mesh; a frame in steady state
// allocates nothing.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/Png.h"
#include "platform/render/gl/UiPass.h"

namespace sw {

namespace {

constexpr int kMaxPointLights = 16;
constexpr int kMaxSpotLights = 4;
// Screen cells that each light only what they show (see DrawMeshes); rows matter most, as a
// road's lamps recede up the screen.
constexpr int kCellRows = 4, kCellColumns = 1;
constexpr int kMaxParticles = ParticleSimulation::kMaxParticles;
// Samples per pixel of a picture (RenderPicture); ordinary frames take one.
constexpr int kPictureSamples = 4;
// Depth is cleared with the stencil, which nothing uses: a packed depth-stencil buffer cleared
// in one piece is a plain fill, where clearing the depth alone keeps the stencil bits and costs
// a read and a write of every pixel on a software rasteriser.
constexpr GLbitfield kClearAll = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// ---------------------------------------------------------------- shaders
// Written once for both OpenGL 3.3 core and OpenGL ES 3.0: only the first lines differ.

const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
#ifdef INSTANCED
// Each copy's pose (rotation and an even scale), and the turn all of them share about their up.
layout(location = 4) in mat4 aModel;
uniform vec2 uSpin;  // cosine, sine
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
#ifdef INSTANCED
  vec3 p = vec3(uSpin.x * aPosition.x + uSpin.y * aPosition.z, aPosition.y, uSpin.x * aPosition.z - uSpin.y * aPosition.x);
  vec3 n = vec3(uSpin.x * aNormal.x + uSpin.y * aNormal.z, aNormal.y, uSpin.x * aNormal.z - uSpin.y * aNormal.x);
  vec4 world = aModel * vec4(p, 1.0);
  vNormal = mat3(aModel) * n;
#else
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
#endif
  vWorld = world.xyz;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// Fog and the soft shoulder that keeps bright light from clipping, shared by the lit and the
// particle shaders.
const char* const kCommonFragment = R"(
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec4 uFog;  // linear start, 1 / linear span, exponential and squared factors (log2 e in them)
// One expression for every mode, so no pixel pays for the modes not in use: the linear ramp is
// off with a zero slope, the exponential part with zero factors.
float FogKeep(vec3 world) {
  float d = length(world - uCameraPos);
  return clamp(1.0 - (d - uFog.x) * uFog.y, 0.0, 1.0) * exp2(-(uFog.z + uFog.w * d) * d);
}
vec3 Shoulder(vec3 c) {
  vec3 over = max(c - vec3(0.8), vec3(0.0));
  return min(c, vec3(0.8)) + over * 0.2 / (over + vec3(0.2));
}
)";

const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform int uUnlit;
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;  // colour times intensity; black without a sun
uniform int uTrilight;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
// The light counts are fixed per program (POINT_LIGHTS, SPOT_LIGHTS, defined before this), so
// the loops unroll and read their uniforms directly; unused slots are black.
#if POINT_LIGHTS > 0
uniform vec4 uPointPosRange[POINT_LIGHTS];  // position, 1 / range squared
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
#if SPOT_LIGHTS > 0
uniform vec4 uSpotPosRange[SPOT_LIGHTS];
uniform vec4 uSpotDirCos[SPOT_LIGHTS];    // direction the light shines, cosine of the cone's edge
uniform vec4 uSpotColorCos[SPOT_LIGHTS];  // colour times intensity, cosine where the full beam starts
#endif

// Smooth to zero at the range; from the squared distance, so no root is needed for it.
float Falloff(float distSq, float invRangeSq) {
  float x2 = distSq * invRangeSq;
  float window = clamp(1.0 - x2 * x2, 0.0, 1.0);
  return window * window / (1.0 + 25.0 * x2);
}

// The sun gives the highlight; lamps give diffuse light only, wrapped round a little: they sit
// low over the road and meet it almost edge-on, and their pools would hardly show with plain
// Lambert. (Every lamp costs every pixel on a software rasteriser, so they are kept cheap.)
vec3 Sun(vec3 n, vec3 v) {
  float ndl = max(dot(n, uSunDir), 0.0);
  vec3 h = normalize(uSunDir + v);
  float specLight = ndl > 0.0 ? uGloss * pow(max(dot(n, h), 0.0), 8.0 + 56.0 * uGloss) : 0.0;
  return uSunColor * (ndl + specLight);
}
float Lamp(vec3 n, vec3 d, float invDist) { return max(dot(n, d) * invDist * 0.6667 + 0.3333, 0.0); }

void main() {
  vec4 albedo = vColor * uColor;
  vec3 c;
  if (uUnlit == 1) {
    c = albedo.rgb + uEmission;
  } else {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 ambient;
    if (uTrilight == 1) {
      ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    } else {
      ambient = uAmbientSky * (0.75 + 0.25 * n.y);
    }
    vec3 light = ambient + Sun(n, v);
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
      vec3 d = uPointPosRange[i].xyz - vWorld;
      float dd = max(dot(d, d), 1e-6);
      light += uPointColor[i] * (Lamp(n, d, inversesqrt(dd)) * Falloff(dd, uPointPosRange[i].w));
    }
#endif
#if SPOT_LIGHTS > 0
    for (int i = 0; i < SPOT_LIGHTS; ++i) {
      vec3 d = uSpotPosRange[i].xyz - vWorld;
      float dd = max(dot(d, d), 1e-6);
      float inv = inversesqrt(dd);
      float cone = smoothstep(uSpotDirCos[i].w, uSpotColorCos[i].w, -dot(d, uSpotDirCos[i].xyz) * inv);
      light += uSpotColorCos[i].rgb * (Lamp(n, d, inv) * Falloff(dd, uSpotPosRange[i].w) * cone);
    }
#endif
    c = Shoulder(albedo.rgb * light + uEmission);
  }
  c = mix(uFogColor, c, FogKeep(vWorld));
  fragColor = vec4(c, albedo.a);
}
)";

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where nothing was drawn
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunCos;  // cosine of the disc's radius; above 1 for no disc
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float h = dir.y;
  vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(h, 0.6)) : mix(uHorizon, uGround, min(-h * 5.0, 1.0));
  if (uSunCos <= 1.0) {
    float s = dot(dir, uSunDir);
    float disc = smoothstep(uSunCos, mix(uSunCos, 1.0, 0.25), s);
    float glow = pow(max(s, 0.0), 48.0) * 0.3 + pow(max(s, 0.0), 6.0) * 0.08;
    c += uSunColor * (disc + glow);
  }
  fragColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aCorner;  // -1..1 across the quad, and a random number per particle
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vCorner;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Soft round particles. Smoke is lit by the ambient and the sun as a ball would be (its normal
// made up from the corner); glow is added, premultiplied, with a white-hot core.
const char* const kParticleFragment = R"(
in vec3 vWorld;
in vec3 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform vec3 uAmbient;
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;
uniform vec3 uRight;     // the camera's axes, for the made-up normal
uniform vec3 uUp;
uniform vec3 uBack;
uniform int uAdditive;
void main() {
  vec2 q = vCorner.xy;
  float r2 = dot(q, q);
  if (r2 >= 1.0) discard;
  float keep = FogKeep(vWorld);
  if (uAdditive == 1) {
    float mask = (1.0 - r2) * (1.0 - r2);
    float core = clamp(1.0 - r2 * 5.0, 0.0, 1.0);
    vec3 c = mix(vColor.rgb, vec3(1.0), core * 0.75) * (mask + core * 0.5);
    fragColor = vec4(c * (vColor.a * keep), 0.0);
  } else {
    // Thinner towards the rim, a little uneven from puff to puff (no trigonometry: it is
    // the most fill-bound shader of a smoky frame).
    float edge = 1.0 - r2;
    float mask = edge * edge * (0.8 + 0.4 * vCorner.z * edge);
    vec3 n = uRight * q.x + uUp * q.y + uBack * sqrt(edge);
    float sun = 0.35 + 0.65 * max(dot(n, uSunDir), 0.0);
    vec3 c = mix(uFogColor, Shoulder(vColor.rgb * (uAmbient + uSunColor * sun)), keep);
    fragColor = vec4(c, vColor.a * mask);
  }
}
)";

std::string Versioned(GlApi api, const char* body, bool fragment, bool common, const std::string& defines) {
  std::string s = ShaderHeader(api);
  s += defines;
  if (fragment && common) s += kCommonFragment;
  s += body;
  return s;
}

GLuint Link(GlApi api, const char* vertex, const char* fragment, bool common, const char* name, std::string& error,
            const std::string& defines = {}) {
  return LinkProgram(Versioned(api, vertex, false, false, defines), Versioned(api, fragment, true, common, defines),
                     name, error);
}

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
Vec3 Mul(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vec3 Min1(const Vec3& v) { return {std::min(v.x, 1.0f), std::min(v.y, 1.0f), std::min(v.z, 1.0f)}; }

struct LitUniforms {
  GLint model, normalMatrix, viewProj, color, emission, gloss, unlit, cameraPos, fogColor, fog, sunDir, sunColor,
      trilight, ambientSky, ambientEquator, ambientGround, pointPosRange, pointColor, spotPosRange, spotDirCos,
      spotColorCos, spin;
};

// Programs by how many lights they take: a frame uses the smallest that holds its lights, so a
// day scene does not pay for sixteen lamps.
constexpr int kPointSteps[] = {0, 4, 8, 16};
constexpr int kSpotSteps[] = {0, 2, 4};
static_assert(kPointSteps[3] == kMaxPointLights && kSpotSteps[2] == kMaxSpotLights);

struct LitProgram {
  GLuint program = 0;
  LitUniforms u{};
  int points = 0, spots = 0;  // slots it has
  uint64_t stamp = 0;         // frame whose values it has
  uint32_t mask = ~0u;        // lights it has
};

struct SkyUniforms {
  GLint invViewProj, top, horizon, ground, sunDir, sunColor, sunCos;
};

struct ParticleUniforms {
  GLint viewProj, cameraPos, fogColor, fog, ambient, sunDir, sunColor, right, up, back, additive;
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint32_t version = 0;
  std::weak_ptr<const Mesh> owner;
  MeshBounds bounds;
};

// A set of instances on the GPU: their model matrices, and a vertex array that reads the mesh's
// buffers per vertex and those per instance.
struct GpuInstances {
  GLuint vao = 0, vbo = 0;
  GLsizei count = 0;  // visible ones
  uint32_t version = 0;
  const GpuMesh* mesh = nullptr;
  GLuint meshVbo = 0;  // the buffers its vertex array reads
  uint32_t meshVersion = 0;
  std::weak_ptr<const MeshInstances> owner;
  Vec3 boxMin, boxMax;  // of the visible ones, whatever their spin
};

struct DrawItem {
  const GpuMesh* mesh;
  const GpuInstances* instances;  // or null: one copy at `model`
  float spinCos, spinSin;
  Mat4 model;
  float normalMatrix[9];
  Color color;
  Vec3 emission;
  float gloss;
  bool unlit;
  bool mirrored;
  float distance;  // from the camera, for see-through ones
  Vec3 centre;     // world bounds: a sphere, a box
  float radius;
  Vec3 boxMin, boxMax;
  uint32_t lights;  // the lights whose range meets the box, as in LightCell
};

struct PointLight {
  Vec3 position;
  float range;
  Vec3 color;
  float score;
};

struct SpotLight {
  Vec3 position;
  float range;
  Vec3 direction;
  float cosOuter;
  Vec3 color;
  float cosInner;
  float score;
};

struct ParticleVertex {
  float x, y, z;
  float u, v, seed;
  float r, g, b, a;
};

class GlRenderer final : public Renderer {
 public:
  explicit GlRenderer(std::unique_ptr<GlContext> context) : context_(std::move(context)) {}

  ~GlRenderer() override {
    if (!context_ || !context_->MakeCurrent()) return;
    for (auto& [key, m] : meshes_) Release(m);
    ui_.reset();
    for (auto& [key, g] : instanceSets_) Release(g);
    for (auto& kind : lit_)
      for (auto& row : kind)
        for (LitProgram& p : row) glDeleteProgram(p.program);
    glDeleteProgram(sky_);
    glDeleteProgram(particle_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &particleVao_);
    GLuint buffers[] = {particleVbo_, particleIbo_};
    glDeleteBuffers(2, buffers);
    ReleasePictureTarget();
  }

  bool Init(std::string& error) {
    if (!context_->MakeCurrent()) {
      error = "cannot make the GL context current";
      return false;
    }
    const GlApi api = context_->api();
    // The plainest and the fullest programs now, so a shader fault shows at once; the rest when
    // a frame first needs them.
    if (!LitFor(0, 0, false, error) || !LitFor(kMaxPointLights, kMaxSpotLights, false, error) ||
        !LitFor(kMaxPointLights, kMaxSpotLights, true, error))
      return false;
    sky_ = Link(api, kSkyVertex, kSkyFragment, false, "sky", error);
    if (!sky_) return false;
    particle_ = Link(api, kParticleVertex, kParticleFragment, true, "particle", error);
    if (!particle_) return false;
    ui_ = std::make_unique<UiPass>();
    if (!ui_->Init(api, error)) return false;

    auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    su_ = {u(sky_, "uInvViewProj"), u(sky_, "uTop"),      u(sky_, "uHorizon"), u(sky_, "uGround"),
           u(sky_, "uSunDir"),      u(sky_, "uSunColor"), u(sky_, "uSunCos")};
    pu_ = {u(particle_, "uViewProj"), u(particle_, "uCameraPos"), u(particle_, "uFogColor"), u(particle_, "uFog"),
           u(particle_, "uAmbient"),  u(particle_, "uSunDir"),    u(particle_, "uSunColor"), u(particle_, "uRight"),
           u(particle_, "uUp"),       u(particle_, "uBack"),      u(particle_, "uAdditive")};

    glGenVertexArrays(1, &emptyVao_);

    // Particles: one stream of quads, indices made once for the most there can be.
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &particleIbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ParticleVertex)) * kMaxParticles * 4, nullptr,
                 GL_STREAM_DRAW);
    std::vector<uint32_t> quads;
    quads.reserve(static_cast<size_t>(kMaxParticles) * 6);
    for (uint32_t i = 0; i < kMaxParticles; ++i)
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) quads.push_back(i * 4 + k);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(uint32_t)), quads.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(ParticleVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);

    particleVertices_.reserve(static_cast<size_t>(kMaxParticles) * 4);
    alphaOrder_.reserve(kMaxParticles);
    opaque_.reserve(1024);
    glows_.reserve(16);
    transparent_.reserve(256);
    points_.reserve(64);
    spots_.reserve(16);
    pixels_.resize(static_cast<size_t>(context_->width()) * context_->height() * 4);

    // Pictures take their own multisampled target, unless the context's already is one.
    GLint samples = 0, maxSamples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, context_->drawFramebuffer());
    glGetIntegerv(GL_SAMPLES, &samples);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    pictureSamples_ = samples > 1 ? 0 : std::min(kPictureSamples, static_cast<int>(maxSamples));
    if (pictureSamples_ == 1) pictureSamples_ = 0;
    return CheckGl("setting up", error);
  }

  // The program for these many lights (rounded up to a step), built the first time.
  LitProgram* LitFor(int points, int spots, bool instanced, std::string& error) {
    int pi = 0, si = 0;
    while (kPointSteps[pi] < points) ++pi;
    while (kSpotSteps[si] < spots) ++si;
    LitProgram& p = lit_[instanced ? 1 : 0][pi][si];
    if (p.program) return &p;
    std::string defines = "#define POINT_LIGHTS " + std::to_string(kPointSteps[pi]) + "\n#define SPOT_LIGHTS " +
                          std::to_string(kSpotSteps[si]) + "\n" + (instanced ? "#define INSTANCED 1\n" : "");
    p.program = Link(context_->api(), kLitVertex, kLitFragment, true, "lit", error, defines);
    if (!p.program) return nullptr;
    GLuint g = p.program;
    auto u = [g](const char* n) { return glGetUniformLocation(g, n); };
    p.u = {u("uModel"),          u("uNormalMatrix"),   u("uViewProj"),     u("uColor"),
           u("uEmission"),       u("uGloss"),          u("uUnlit"),        u("uCameraPos"),
           u("uFogColor"),       u("uFog"),            u("uSunDir"),       u("uSunColor"),
           u("uTrilight"),       u("uAmbientSky"),     u("uAmbientEquator"), u("uAmbientGround"),
           u("uPointPosRange"),  u("uPointColor"),     u("uSpotPosRange"), u("uSpotDirCos"),
           u("uSpotColorCos"),    u("uSpin")};
    p.points = kPointSteps[pi];
    p.spots = kSpotSteps[si];
    return &p;
  }

  bool RenderPicture(Engine& engine) override {
    if (pictureSamples_ == 0) return RenderFrame(engine);
    if (!context_->MakeCurrent()) {
      error_ = "cannot make the GL context current";
      return false;
    }
    if (!MakePictureTarget(error_)) return false;
    picture_ = true;
    bool drawn = RenderFrame(engine);
    picture_ = false;
    return drawn;
  }

  bool RenderFrame(Engine& engine) override {
    // Bodies and what rides on them are drawn between their last two physics states, and are
    // back at their physics poses when the frame is drawn.
    RenderPoseScope poses(engine);
    stats_ = {};
    if (!context_->MakeCurrent()) {
      error_ = "cannot make the GL context current";
      return false;
    }
    const int w = context_->width(), h = context_->height();
    glBindFramebuffer(GL_FRAMEBUFFER, picture_ ? pictureFbo_ : context_->drawFramebuffer());
    glViewport(0, 0, w, h);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    const RenderSettings* found = RenderSettings::Find(engine);
    const RenderSettings& settings = found ? *found : defaults_;
    Camera* camera = Camera::Main(engine);
    if (!camera) {
      const Color& bg = defaultCamera_.backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, 1);
      glClear(kClearAll);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
      stats_.drawCalls += ui_->Draw(engine, w, h);
      return EndFrame("drawing an empty frame");
    }
    camera->pixelWidth = w;
    camera->pixelHeight = h;
    const Vec3 camPos = camera->transform().position();
    const Mat4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();

    GatherLights(engine, camPos, settings);
    Sky sky = SkyColours(settings, *camera);

    Color clear = sky.on ? Color{sky.horizon.x, sky.horizon.y, sky.horizon.z, 1} : camera->backgroundColor;
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(kClearAll);
    // The image stays opaque whatever is blended into it.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

    Vec3 fogColor = settings.fogColorFromSky && sky.on ? sky.horizon : Rgb(settings.fogColor);
    float fog[4] = {0, 0, 0, 0};
    if (settings.fog) {
      const float log2e = 1.44269504f, density = std::max(settings.fogDensity, 0.0f);
      switch (settings.fogMode) {
        case FogMode::Linear:
          fog[0] = settings.fogStartDistance;
          fog[1] = 1.0f / std::max(settings.fogEndDistance - settings.fogStartDistance, 0.001f);
          break;
        case FogMode::Exponential:
          fog[2] = density * log2e;
          break;
        case FogMode::ExponentialSquared:
          fog[3] = density * density * log2e;
          break;
      }
    }

    current_ = nullptr;
    if (!DrawMeshes(engine, settings, sky, viewProj, camPos, fogColor, fog, w, h)) return false;
    DrawParticles(engine, *camera, settings, viewProj, camPos, fogColor, fog);
    // The interface over everything.
    stats_.drawCalls += ui_->Draw(engine, w, h);
    return EndFrame("drawing the frame");
  }

  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
    width = height = 0;
    if (!hasFrame_) {
      error_ = "no frame has been drawn yet";
      return false;
    }
    if (!ReadBack()) return false;
    width = context_->width();
    height = context_->height();
    rgba.resize(pixels_.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL's rows start at the bottom.
    for (int y = 0; y < height; ++y)
      std::copy_n(pixels_.data() + static_cast<size_t>(height - 1 - y) * row, row, rgba.data() + y * row);
    return true;
  }

  bool SavePng(const std::string& path) override {
    int w = 0, h = 0;
    if (!ReadPixels(flipped_, w, h)) return false;
    return WritePng(path, w, h, flipped_.data(), error_);
  }

  void Finish() override {
    if (context_->MakeCurrent()) glFinish();
  }
  RenderStats stats() const override { return stats_; }
  int width() const override { return context_->width(); }
  int height() const override { return context_->height(); }
  const std::string& lastError() const override { return error_; }

 private:
  struct Sky {
    bool on = false;
    Vec3 top, horizon, ground, sunColor;
    float sunCos = 2;
  };

  bool EndFrame(const char* what) {
    glBindVertexArray(0);
    glUseProgram(0);
    if (picture_) {
      // Resolved into the image that ReadPixels reads; a window does not show it.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, context_->readFramebuffer());
      glBlitFramebuffer(0, 0, pictureWidth_, pictureHeight_, 0, 0, pictureWidth_, pictureHeight_,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
      context_->EndFrame();
    }
    hasFrame_ = true;
    return CheckGl(what, error_);
  }

  // The multisampled colour and depth a picture is drawn into, made on the first picture (and
  // again when the target's size changed). The same formats as a multisampled offscreen context,
  // so a picture is the same to the bit as a frame of one.
  bool MakePictureTarget(std::string& error) {
    const int w = context_->width(), h = context_->height();
    if (pictureFbo_ && pictureWidth_ == w && pictureHeight_ == h) return true;
    ReleasePictureTarget();
    glGenFramebuffers(1, &pictureFbo_);
    glGenRenderbuffers(1, &pictureColor_);
    glGenRenderbuffers(1, &pictureDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, pictureColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, pictureSamples_, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, pictureDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, pictureSamples_, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, pictureColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, pictureDepth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "the picture's framebuffer of %dx%d is incomplete (0x%04x)", w, h, status);
      error = buf;
      ReleasePictureTarget();
      return false;
    }
    pictureWidth_ = w;
    pictureHeight_ = h;
    return true;
  }

  void ReleasePictureTarget() {
    if (!pictureFbo_) return;
    glDeleteFramebuffers(1, &pictureFbo_);
    GLuint rbs[] = {pictureColor_, pictureDepth_};
    glDeleteRenderbuffers(2, rbs);
    pictureFbo_ = pictureColor_ = pictureDepth_ = 0;
    pictureWidth_ = pictureHeight_ = 0;
  }

  // GL errors are looked for in debug builds only: asking stalls the pipeline.
  bool CheckGl([[maybe_unused]] const char* what, [[maybe_unused]] std::string& error) {
#ifndef NDEBUG
    GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
      char buf[128];
      std::snprintf(buf, sizeof buf, "GL error 0x%04x while %s", e, what);
      error = buf;
      while (glGetError() != GL_NO_ERROR) {
      }
      return false;
    }
#endif
    return true;
  }

  bool ReadBack() {
    if (!context_->MakeCurrent()) {
      error_ = "cannot make the GL context current";
      return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, context_->readFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, context_->width(), context_->height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return CheckGl("reading the pixels", error_);
  }

  // ---------------------------------------------------------------- lights

  void GatherLights(Engine& engine, const Vec3& camPos, const RenderSettings& settings) {
    // Lamps count less in daylight, judged by the ambient light (which the day and night
    // lighting sets to 1 and to 0.29): a brake light that lights the road at night hardly shows
    // at noon.
    const Color& a = settings.ambientLight;
    const float daylight = std::max(0.0f, 0.299f * a.r + 0.587f * a.g + 0.114f * a.b);
    const float lampScale = std::min(1.0f, 1.3f / (1.0f + 1.5f * daylight));
    sunDir_ = Vec3{0, 1, 0};
    sunColor_ = {};
    points_.clear();
    spots_.clear();
    float sunStrength = -1;
    for (const Light* light : RenderRegistry::Of(engine).lights) {
      if (!light->isActiveAndEnabled()) continue;
      const Light& l = *light;
      if (l.intensity <= 0) continue;
      const Transform& t = l.transform();
      // Lamps above 1 count less and less: the game drives brake lights to 8, which should read
      // as bright lamps, not as floodlights that paint the car they sit on.
      const float strength = l.type == LightType::Directional || l.intensity <= 1 ? l.intensity : 1 + std::log(l.intensity);
      Vec3 color = Rgb(l.color) * (l.type == LightType::Directional ? strength : strength * lampScale);
      if (l.type == LightType::Directional) {
        // The brightest one is the sun; its light comes down along its forward.
        if (l.intensity > sunStrength) {
          sunStrength = l.intensity;
          sunDir_ = -t.forward().Normalized();
          sunColor_ = color;
        }
        continue;
      }
      if (l.range <= 0) continue;
      Vec3 p = t.position();
      // Nearest and brightest first when there are more lights than the shader takes.
      float score = l.intensity * l.range / (1.0f + (p - camPos).Length());
      if (l.type == LightType::Point) {
        points_.push_back({p, l.range, color, score});
      } else {
        float half = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f;
        spots_.push_back({p, l.range, t.forward().Normalized(), std::cos(half), color, std::cos(half * 0.7f), score});
      }
    }
    auto byScore = [](const auto& a, const auto& b) { return a.score > b.score; };
    if (points_.size() > kMaxPointLights) {
      std::partial_sort(points_.begin(), points_.begin() + kMaxPointLights, points_.end(), byScore);
      points_.resize(kMaxPointLights);
    }
    if (spots_.size() > kMaxSpotLights) {
      std::partial_sort(spots_.begin(), spots_.begin() + kMaxSpotLights, spots_.end(), byScore);
      spots_.resize(kMaxSpotLights);
    }
    stats_.pointLights = static_cast<int>(points_.size());
    stats_.spotLights = static_cast<int>(spots_.size());
  }

  Sky SkyColours(const RenderSettings& s, const Camera& camera) const {
    Sky sky;
    const Material* m = s.skybox.get();
    if (!m || camera.clearFlags != CameraClear::Skybox) return sky;
    sky.on = true;
    Color tint = m->GetColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
    Vec3 gain = Rgb(tint) * (2.0f * std::max(m->GetFloat("_Exposure", 1.0f), 0.0f));
    sky.top = Min1(Mul(Rgb(m->GetColor("_TopColor", {0.25f, 0.5f, 0.9f, 1})), gain));
    sky.horizon = Min1(Mul(Rgb(m->GetColor("_HorizonColor", {0.78f, 0.86f, 0.94f, 1})), gain));
    sky.ground = Min1(Mul(Rgb(m->GetColor("_GroundColor", {0.42f, 0.45f, 0.48f, 1})), gain));
    float sunSize = m->GetFloat("_SunSize", 0.035f);
    if (sunSize > 0 && sunColor_.SqrLength() > 0) {
      sky.sunCos = std::cos(sunSize);
      sky.sunColor = Min1(Mul(Min1(sunColor_), gain));
    }
    return sky;
  }

  // ---------------------------------------------------------------- meshes

  void Release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    GLuint b[] = {m.vbo, m.ibo};
    glDeleteBuffers(2, b);
    m = {};
  }

  const GpuMesh* Upload(const MeshPtr& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    // Same address, another mesh: the old one is gone and its entry is stale.
    bool same = !g.owner.expired() && g.owner.lock() == mesh;
    if (g.vao && same && g.version == mesh->version()) return &g;
    if (!mesh->Valid()) return nullptr;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    const Mesh& m = *mesh;
    scratch_.clear();
    scratch_.reserve(m.vertexCount() * 12);
    for (size_t i = 0; i < m.vertexCount(); ++i) {
      const Vec3& p = m.positions[i];
      const Vec3& n = m.normals[i];
      const Color& c = m.colors[i];
      const Vec2& t = m.uvs[i];
      scratch_.insert(scratch_.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, t.x, t.y});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const GLint sizes[] = {3, 3, 4, 2};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
      offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.indices.size());
    g.version = m.version();
    g.owner = mesh;
    g.bounds = m.bounds();
    ++stats_.meshUploads;
    return &g;
  }

  void Release(GpuInstances& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    g = {};
  }

  // The set's visible copies as model matrices, sent again only when the set or its mesh changed.
  const GpuInstances* UploadInstances(const MeshInstancesPtr& set, const GpuMesh* mesh, const Mesh& source) {
    GpuInstances& g = instanceSets_[set.get()];
    bool same = !g.owner.expired() && g.owner.lock() == set;
    const bool sameMesh = g.mesh == mesh && g.meshVbo == mesh->vbo;
    if (g.vao && same && sameMesh && g.version == set->version() && g.meshVersion == mesh->version)
      return g.count > 0 ? &g : nullptr;
    if (g.vao && !sameMesh) Release(g);
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, mesh->vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->ibo);
      const GLsizei stride = 12 * sizeof(float);
      const GLint sizes[] = {3, 3, 4, 2};
      size_t offset = 0;
      for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
      }
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(4 + c);
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                              reinterpret_cast<void*>(c * 4 * sizeof(float)));
        glVertexAttribDivisor(4 + c, 1);
      }
      glBindVertexArray(0);
    }
    const MeshBounds b = source.bounds();
    const Vec3 centre = b.Centre(), e = b.Extents();
    scratch_.clear();
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    GLsizei count = 0;
    for (const MeshInstances::Instance& in : set->items()) {
      if (!in.visible) continue;
      const Mat4 m = Mat4::TRS(in.position, in.rotation, in.scale);
      scratch_.insert(scratch_.end(), m.m, m.m + 16);
      // A sphere round the copy, so that the box holds it at any spin.
      const Vec3 c = m.MultiplyPoint3x4(centre);
      const float r = Vec3{e.x * std::fabs(in.scale.x), e.y * std::fabs(in.scale.y), e.z * std::fabs(in.scale.z)}
                          .Length() + (centre - Vec3{}).Length() * std::max({std::fabs(in.scale.x), std::fabs(in.scale.y), std::fabs(in.scale.z)});
      lo = {std::min(lo.x, c.x - r), std::min(lo.y, c.y - r), std::min(lo.z, c.z - r)};
      hi = {std::max(hi.x, c.x + r), std::max(hi.y, c.y + r), std::max(hi.z, c.z + r)};
      ++count;
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_DYNAMIC_DRAW);
    g.count = count;
    g.version = set->version();
    g.mesh = mesh;
    g.meshVbo = mesh->vbo;
    g.meshVersion = mesh->version;
    g.owner = set;
    g.boxMin = lo;
    g.boxMax = hi;
    return count > 0 ? &g : nullptr;
  }

  // Meshes and instance sets nobody holds any more give their buffers back now and then.
  void SweepMeshes() {
    if (++sweepCountdown_ < 600) return;
    sweepCountdown_ = 0;
    for (auto it = instanceSets_.begin(); it != instanceSets_.end();) {
      if (it->second.owner.expired()) {
        Release(it->second);
        it = instanceSets_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.owner.expired()) {
        Release(it->second);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // The item's world box and the sphere round it, and the lights that reach the box.
  void WorldBounds(DrawItem& item, const MeshBounds& b) const {
    const Mat4& m = item.model;
    const Vec3 c = m.MultiplyPoint3x4(b.Centre()), e = b.Extents();
    Vec3 half;
    for (int i = 0; i < 3; ++i)
      (&half.x)[i] = std::fabs(m(i, 0)) * e.x + std::fabs(m(i, 1)) * e.y + std::fabs(m(i, 2)) * e.z;
    item.centre = c;
    item.radius = half.Length();
    item.boxMin = c - half;
    item.boxMax = c + half;
    LightsOf(item);
  }

  // The lights whose range meets the item's world box.
  void LightsOf(DrawItem& item) const {
    item.lights = 0;
    for (size_t i = 0; i < points_.size(); ++i)
      if (SphereMeetsBox(points_[i].position, points_[i].range, item.boxMin, item.boxMax)) item.lights |= 1u << i;
    for (size_t i = 0; i < spots_.size(); ++i)
      if (SphereMeetsBox(spots_[i].position, spots_[i].range, item.boxMin, item.boxMax))
        item.lights |= 1u << (16 + i);
  }

  static bool Visible(const Mat4& viewProj, const Mat4& model, const MeshBounds& b) {
    Vec3 centre = model.MultiplyPoint3x4(b.Centre());
    Vec3 e = b.Extents();
    float sx = Vec3{model(0, 0), model(1, 0), model(2, 0)}.Length();
    float sy = Vec3{model(0, 1), model(1, 1), model(2, 1)}.Length();
    float sz = Vec3{model(0, 2), model(1, 2), model(2, 2)}.Length();
    float radius = Vec3{e.x * sx, e.y * sy, e.z * sz}.Length();
    const Mat4& m = viewProj;
    for (int i = 0; i < 6; ++i) {
      int row = i / 2;
      float s = (i % 2) ? -1.0f : 1.0f;
      float a = m(3, 0) + s * m(row, 0), bb = m(3, 1) + s * m(row, 1), c = m(3, 2) + s * m(row, 2),
            d = m(3, 3) + s * m(row, 3);
      float len = std::sqrt(a * a + bb * bb + c * c);
      if ((a * centre.x + bb * centre.y + c * centre.z + d) / len < -radius) return false;
    }
    return true;
  }

  bool DrawMeshes(Engine& engine, const RenderSettings& s, const Sky& sky, const Mat4& viewProj, const Vec3& camPos,
                  const Vec3& fogColor, const float* fog, int w, int h) {
    SweepMeshes();
    opaque_.clear();
    transparent_.clear();
    // Instance sets that glow: the brightest light that is on among their links' objects.
    glows_.clear();
    for (const Light* l : RenderRegistry::Of(engine).lights) {
      if (!l->isActiveAndEnabled()) continue;
      const auto* link = l->gameObject().GetComponent<MeshInstanceLink>();
      if (!link || !link->glow || !link->set) continue;
      const Vec3 glow = Rgb(l->color) * std::clamp(l->intensity, 0.0f, 1.0f);
      auto found = std::find_if(glows_.begin(), glows_.end(), [&](const auto& g) { return g.first == link->set.get(); });
      if (found == glows_.end()) {
        if (glows_.size() < glows_.capacity()) glows_.emplace_back(link->set.get(), glow);
      } else if (glow.x + glow.y + glow.z > found->second.x + found->second.y + found->second.z) {
        found->second = glow;
      }
    }
    for (const MeshRenderer* renderer : RenderRegistry::Of(engine).meshRenderers) {
      if (!renderer->isActiveAndEnabled()) continue;
      const MeshRenderer& r = *renderer;
      if (!r.mesh || r.mesh->indices.empty()) continue;
      const GpuMesh* g = Upload(r.mesh);
      if (!g) continue;
      DrawItem item;
      item.mesh = g;
      item.instances = nullptr;
      item.spinCos = 1;
      item.spinSin = 0;
      if (r.instances) {
        item.instances = UploadInstances(r.instances, g, *r.mesh);
        if (!item.instances) continue;
        const double turn = std::fmod(static_cast<double>(r.instances->spin) * engine.time().time(), 360.0);
        item.spinCos = static_cast<float>(std::cos(turn * 0.017453292519943295));
        item.spinSin = static_cast<float>(std::sin(turn * 0.017453292519943295));
        item.mirrored = false;
        item.model = Mat4::Identity();
      } else {
        const Transform& t = r.transform();
        item.model = Mat4::TRS(t.position(), t.rotation(), t.lossyScale());
        if (!Visible(viewProj, item.model, g->bounds)) {
          ++stats_.culled;
          continue;
        }
        NormalMatrix(item.model, item.normalMatrix);
        item.mirrored = item.model.Determinant3x3() < 0;
      }
      const Material* mat = r.material.get();
      item.color = mat ? mat->color : Color{};
      item.emission = mat ? Rgb(mat->emission) : Vec3{};
      item.gloss = mat ? std::clamp(mat->glossiness, 0.0f, 1.0f) : 0.25f;
      item.unlit = mat && mat->shader == MaterialShader::Unlit;
      if (r.emissionFromLight && r.instances) {
        for (const auto& [set, glow] : glows_)
          if (set == r.instances.get()) item.emission += glow;
      } else if (r.emissionFromLight) {
        if (const Light* l = r.gameObject().GetComponent<Light>(); l && l->isActiveAndEnabled())
          item.emission += Rgb(l->color) * std::clamp(l->intensity, 0.0f, 1.0f);
      }
      if (item.instances) {
        const Vec3 lo = item.instances->boxMin, hi = item.instances->boxMax;
        item.centre = (lo + hi) * 0.5f;
        item.radius = ((hi - lo) * 0.5f).Length();
        item.boxMin = lo;
        item.boxMax = hi;
        LightsOf(item);
      } else {
        WorldBounds(item, g->bounds);
      }
      if (r.cullDistance > 0) {
        const Vec3 nearest{std::clamp(camPos.x, item.boxMin.x, item.boxMax.x),
                           std::clamp(camPos.y, item.boxMin.y, item.boxMax.y),
                           std::clamp(camPos.z, item.boxMin.z, item.boxMax.z)};
        if ((nearest - camPos).SqrLength() > r.cullDistance * r.cullDistance) {
          ++stats_.culled;
          continue;
        }
      }
      item.distance = (item.centre - camPos).SqrLength();
      if (item.color.a < 0.999f) {
        transparent_.push_back(item);
      } else {
        opaque_.push_back(item);
      }
    }
    // Near to far, so that what is hidden fails the depth test before it is shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    // The screen is drawn in cells, each with only the lights that can reach what it shows:
    // a lamp's light ends at its range, so a lamp far down the road costs nothing to the pixels
    // of the road near the camera. Each draw in a cell gets the lights whose range meets the part
    // of the object inside the cell, and the program with the fewest slots that holds them.
    // Without lamps there is one cell and nothing to choose.
    const bool lamps = !points_.empty() || !spots_.empty();
    const int rows = lamps ? kCellRows : 1, cols = lamps ? kCellColumns : 1;
    const Mat4 invViewProj = viewProj.Inverse();
    ++frameStamp_;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    if (rows * cols > 1) glEnable(GL_SCISSOR_TEST);
    for (int pass = 0; pass < 2; ++pass) {
      const std::vector<DrawItem>& items = pass == 0 ? opaque_ : transparent_;
      if (items.empty()) continue;
      if (pass == 1) {
        // The sky behind what is solid first, so it does not paint over what is see-through.
        if (sky.on) {
          if (rows * cols > 1) glDisable(GL_SCISSOR_TEST);
          DrawSky(sky, viewProj);
          if (rows * cols > 1) glEnable(GL_SCISSOR_TEST);
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
      for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
          LightCell cell = Cell(viewProj, invViewProj, col, row, cols, rows, w, h);
          if (rows * cols > 1) glScissor(cell.x0, cell.y0, cell.x1 - cell.x0, cell.y1 - cell.y0);
          for (const DrawItem& item : items) {
            uint32_t mask = 0;
            if (!CellLights(cell, item, mask)) continue;
            if (!UseLitProgram(mask, item.instances != nullptr, s, viewProj, camPos, fogColor, fog)) return false;
            Draw(item);
          }
        }
    }
    if (rows * cols > 1) glDisable(GL_SCISSOR_TEST);
    if (transparent_.empty() && sky.on) DrawSky(sky, viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return true;
  }

  // ---------------------------------------------------------------- light cells

  struct Plane {
    Vec3 n;
    float d;  // inside where dot(n, p) + d >= 0
    float Distance(const Vec3& p) const { return Vec3::Dot(n, p) + d; }
  };

  struct LightCell {
    int x0, y0, x1, y1;  // pixels, GL's lower-left origin
    Plane planes[6];     // left, right, bottom, top, near, far
    Vec3 corners[8];
    uint32_t lights = 0;  // bit i: point light i; bit 16 + i: spot light i, whose range meets the cell
  };

  static Plane PlaneOf(float a, float b, float c, float d) {
    float len = std::sqrt(a * a + b * b + c * c);
    if (len < 1e-12f) return {{0, 0, 0}, 1};
    return {{a / len, b / len, c / len}, d / len};
  }

  // The part of the view frustum seen through pixels [x0, x1) x [y0, y1), widened by a pixel.
  LightCell Cell(const Mat4& m, const Mat4& inv, int col, int row, int cols, int rows, int w, int h) const {
    LightCell cell;
    cell.x0 = w * col / cols;
    cell.x1 = w * (col + 1) / cols;
    cell.y0 = h * row / rows;
    cell.y1 = h * (row + 1) / rows;
    const float nx0 = 2.0f * (cell.x0 - 1) / w - 1, nx1 = 2.0f * (cell.x1 + 1) / w - 1;
    const float ny0 = 2.0f * (cell.y0 - 1) / h - 1, ny1 = 2.0f * (cell.y1 + 1) / h - 1;
    auto r = [&m](int i, int j) { return m(i, j); };
    auto plane = [&](float s0, int i, float s3) {  // s0 * row i + s3 * row 3 >= 0
      return PlaneOf(s0 * r(i, 0) + s3 * r(3, 0), s0 * r(i, 1) + s3 * r(3, 1), s0 * r(i, 2) + s3 * r(3, 2),
                     s0 * r(i, 3) + s3 * r(3, 3));
    };
    cell.planes[0] = plane(1, 0, -nx0);
    cell.planes[1] = plane(-1, 0, nx1);
    cell.planes[2] = plane(1, 1, -ny0);
    cell.planes[3] = plane(-1, 1, ny1);
    cell.planes[4] = plane(1, 2, 1);
    cell.planes[5] = plane(-1, 2, 1);
    for (int k = 0; k < 8; ++k)
      cell.corners[k] = inv.MultiplyPoint({k & 1 ? nx1 : nx0, k & 2 ? ny1 : ny0, k & 4 ? 1.0f : -1.0f});
    for (size_t i = 0; i < points_.size(); ++i)
      if (SphereInCell(cell, points_[i].position, points_[i].range)) cell.lights |= 1u << i;
    for (size_t i = 0; i < spots_.size(); ++i)
      if (SphereInCell(cell, spots_[i].position, spots_[i].range)) cell.lights |= 1u << (16 + i);
    return cell;
  }

  static bool SphereInCell(const LightCell& cell, const Vec3& c, float r) {
    for (const Plane& p : cell.planes)
      if (p.Distance(c) < -r) return false;
    return true;
  }

  static bool SphereMeetsBox(const Vec3& c, float r, const Vec3& lo, const Vec3& hi) {
    float dx = std::max({lo.x - c.x, 0.0f, c.x - hi.x}), dy = std::max({lo.y - c.y, 0.0f, c.y - hi.y}),
          dz = std::max({lo.z - c.z, 0.0f, c.z - hi.z});
    return dx * dx + dy * dy + dz * dz <= r * r;
  }

  // Whether the item shows in the cell, and which of the cell's lights reach the part of it in
  // the cell: its world box cut down to the cell's frustum (the box's faces clipped by the
  // cell's planes, and the cell's corners inside the box), then each light's range against that.
  bool CellLights(const LightCell& cell, const DrawItem& item, uint32_t& mask) const {
    for (const Plane& p : cell.planes)
      if (p.Distance(item.centre) < -item.radius) return false;
    mask = 0;
    uint32_t candidates = cell.lights & item.lights;
    if (!candidates) return true;
    const Vec3 &lo = item.boxMin, &hi = item.boxMax;
    Vec3 cutMin{1e30f, 1e30f, 1e30f}, cutMax{-1e30f, -1e30f, -1e30f};
    auto grow = [&](const Vec3& p) {
      cutMin = {std::min(cutMin.x, p.x), std::min(cutMin.y, p.y), std::min(cutMin.z, p.z)};
      cutMax = {std::max(cutMax.x, p.x), std::max(cutMax.y, p.y), std::max(cutMax.z, p.z)};
    };
    for (int axis = 0; axis < 3; ++axis)
      for (int side = 0; side < 2; ++side) {
        // One face of the box as a quad, clipped plane by plane.
        Vec3 poly[12], next[12];
        int n = 4;
        for (int k = 0; k < 4; ++k) {
          float u = (k == 1 || k == 2) ? 1.0f : 0.0f, v = k >= 2 ? 1.0f : 0.0f;
          float c[3];
          c[axis] = side ? 1.0f : 0.0f;
          c[(axis + 1) % 3] = u;
          c[(axis + 2) % 3] = v;
          poly[k] = {c[0] ? hi.x : lo.x, c[1] ? hi.y : lo.y, c[2] ? hi.z : lo.z};
        }
        for (const Plane& pl : cell.planes) {
          int m = 0;
          for (int k = 0; k < n; ++k) {
            const Vec3& a = poly[k];
            const Vec3& b = poly[(k + 1) % n];
            float da = pl.Distance(a), db = pl.Distance(b);
            if (da >= 0) next[m++] = a;
            if ((da >= 0) != (db >= 0) && m < 12) next[m++] = a + (b - a) * (da / (da - db));
          }
          n = m;
          std::copy_n(next, n, poly);
          if (n == 0) break;
        }
        for (int k = 0; k < n; ++k) grow(poly[k]);
      }
    for (const Vec3& c : cell.corners)
      if (c.x >= lo.x && c.x <= hi.x && c.y >= lo.y && c.y <= hi.y && c.z >= lo.z && c.z <= hi.z) grow(c);
    if (cutMin.x > cutMax.x) return true;  // only grazes the cell: nothing of it to light there
    for (uint32_t bits = candidates; bits; bits &= bits - 1) {
      int i = std::countr_zero(bits);
      bool spot = i >= 16;
      const Vec3& c = spot ? spots_[static_cast<size_t>(i - 16)].position : points_[static_cast<size_t>(i)].position;
      float r = spot ? spots_[static_cast<size_t>(i - 16)].range : points_[static_cast<size_t>(i)].range;
      if (SphereMeetsBox(c, r, cutMin, cutMax)) mask |= 1u << i;
    }
    return true;
  }

  // The program for these lights, current and with this frame's values; the lights' uniforms
  // are written only when they differ from what the program last drew with.
  bool UseLitProgram(uint32_t mask, bool instanced, const RenderSettings& s, const Mat4& viewProj,
                     const Vec3& camPos, const Vec3& fogColor, const float* fog) {
    const int np = std::popcount(mask & 0xffffu), ns = std::popcount(mask >> 16);
    LitProgram* program = LitFor(np, ns, instanced, error_);
    if (!program) return false;
    const LitUniforms& lu = program->u;
    if (program != current_) {
      glUseProgram(program->program);
      current_ = program;
      lu_ = &lu;
    }
    if (program->stamp != frameStamp_) {
      program->stamp = frameStamp_;
      program->mask = ~0u;
      glUniformMatrix4fv(lu.viewProj, 1, GL_FALSE, viewProj.m);
      glUniform3f(lu.cameraPos, camPos.x, camPos.y, camPos.z);
      glUniform3f(lu.fogColor, fogColor.x, fogColor.y, fogColor.z);
      glUniform4fv(lu.fog, 1, fog);
      glUniform3f(lu.sunDir, sunDir_.x, sunDir_.y, sunDir_.z);
      glUniform3f(lu.sunColor, sunColor_.x, sunColor_.y, sunColor_.z);
      const float k = std::max(s.ambientIntensity, 0.0f);
      Vec3 sky = Rgb(s.ambientLight) * k, eq = Rgb(s.ambientEquatorColor) * k, gr = Rgb(s.ambientGroundColor) * k;
      glUniform1i(lu.trilight, s.ambientMode == AmbientMode::Trilight ? 1 : 0);
      glUniform3f(lu.ambientSky, sky.x, sky.y, sky.z);
      glUniform3f(lu.ambientEquator, eq.x, eq.y, eq.z);
      glUniform3f(lu.ambientGround, gr.x, gr.y, gr.z);
    }
    if (program->mask == mask) return true;
    program->mask = mask;
    // Every slot of the program is written; the unused ones stay black and far away.
    float pr[kMaxPointLights * 4], pc[kMaxPointLights * 3];
    uint32_t bits = mask & 0xffffu;
    for (int i = 0; i < program->points; ++i) {
      float* a = pr + i * 4;
      float* b = pc + i * 3;
      if (bits) {
        const PointLight& p = points_[static_cast<size_t>(std::countr_zero(bits))];
        bits &= bits - 1;
        a[0] = p.position.x, a[1] = p.position.y, a[2] = p.position.z, a[3] = 1.0f / (p.range * p.range);
        b[0] = p.color.x, b[1] = p.color.y, b[2] = p.color.z;
      } else {
        a[0] = a[1] = a[2] = 1e6f, a[3] = 1;
        b[0] = b[1] = b[2] = 0;
      }
    }
    if (program->points) {
      glUniform4fv(lu.pointPosRange, program->points, pr);
      glUniform3fv(lu.pointColor, program->points, pc);
    }
    float sr[kMaxSpotLights * 4], sd[kMaxSpotLights * 4], sc[kMaxSpotLights * 4];
    bits = mask >> 16;
    for (int i = 0; i < program->spots; ++i) {
      float* a = sr + i * 4;
      float* b = sd + i * 4;
      float* c = sc + i * 4;
      if (bits) {
        const SpotLight& p = spots_[static_cast<size_t>(std::countr_zero(bits))];
        bits &= bits - 1;
        a[0] = p.position.x, a[1] = p.position.y, a[2] = p.position.z, a[3] = 1.0f / (p.range * p.range);
        b[0] = p.direction.x, b[1] = p.direction.y, b[2] = p.direction.z, b[3] = p.cosOuter;
        c[0] = p.color.x, c[1] = p.color.y, c[2] = p.color.z, c[3] = p.cosInner;
      } else {
        a[0] = a[1] = a[2] = 1e6f, a[3] = 1;
        b[0] = 0, b[1] = -1, b[2] = 0, b[3] = 0.5f;
        c[0] = c[1] = c[2] = 0, c[3] = 0.9f;
      }
    }
    if (program->spots) {
      glUniform4fv(lu.spotPosRange, program->spots, sr);
      glUniform4fv(lu.spotDirCos, program->spots, sd);
      glUniform4fv(lu.spotColorCos, program->spots, sc);
    }
    return true;
  }

  // The inverse transpose of the upper 3x3 up to its scale (the shader normalises): the
  // cofactors, turned round when the matrix mirrors.
  static void NormalMatrix(const Mat4& m, float* out) {
    float a = m(0, 0), b = m(0, 1), c = m(0, 2), d = m(1, 0), e = m(1, 1), f = m(1, 2), g = m(2, 0), h = m(2, 1),
          i = m(2, 2);
    float sign = m.Determinant3x3() < 0 ? -1.0f : 1.0f;
    // Column-major: out[col * 3 + row].
    out[0] = sign * (e * i - f * h);
    out[1] = sign * (f * g - d * i);
    out[2] = sign * (d * h - e * g);
    out[3] = sign * (c * h - b * i);
    out[4] = sign * (a * i - c * g);
    out[5] = sign * (b * g - a * h);
    out[6] = sign * (b * f - c * e);
    out[7] = sign * (c * d - a * f);
    out[8] = sign * (a * e - b * d);
  }

  void Draw(const DrawItem& item) {
    // Our faces wind counter-clockwise about their outward normal in a world whose z points
    // away from the viewer, which reaches the screen clockwise; a mirroring transform turns it.
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    if (item.instances) {
      glUniform2f(lu_->spin, item.spinCos, item.spinSin);
    } else {
      glUniformMatrix4fv(lu_->model, 1, GL_FALSE, item.model.m);
      glUniformMatrix3fv(lu_->normalMatrix, 1, GL_FALSE, item.normalMatrix);
    }
    glUniform4f(lu_->color, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform3f(lu_->emission, item.emission.x, item.emission.y, item.emission.z);
    glUniform1f(lu_->gloss, item.gloss);
    glUniform1i(lu_->unlit, item.unlit ? 1 : 0);
    if (item.instances) {
      glBindVertexArray(item.instances->vao);
      glDrawElementsInstanced(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr, item.instances->count);
      stats_.triangles += item.mesh->indexCount / 3 * item.instances->count;
    } else {
      glBindVertexArray(item.mesh->vao);
      glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
      stats_.triangles += item.mesh->indexCount / 3;
    }
    ++stats_.drawCalls;
  }

  void DrawSky(const Sky& sky, const Mat4& viewProj) {
    glUseProgram(sky_);
    current_ = nullptr;  // a lit draw after the sky (the see-through pass) binds its program again
    Mat4 inv = viewProj.Inverse();
    glUniformMatrix4fv(su_.invViewProj, 1, GL_FALSE, inv.m);
    glUniform3f(su_.top, sky.top.x, sky.top.y, sky.top.z);
    glUniform3f(su_.horizon, sky.horizon.x, sky.horizon.y, sky.horizon.z);
    glUniform3f(su_.ground, sky.ground.x, sky.ground.y, sky.ground.z);
    glUniform3f(su_.sunDir, sunDir_.x, sunDir_.y, sunDir_.z);
    glUniform3f(su_.sunColor, sky.sunColor.x, sky.sunColor.y, sky.sunColor.z);
    glUniform1f(su_.sunCos, sky.sunCos);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
  }

  // ---------------------------------------------------------------- particles

  void DrawParticles(Engine& engine, const Camera& camera, const RenderSettings& s, const Mat4& viewProj,
                     const Vec3& camPos, const Vec3& fogColor, const float* fog) {
    particleSim_.Step(engine);
    const std::vector<Particle>& particles = particleSim_.particles();
    const std::vector<ParticleEmitterSlot>& emitters = particleSim_.emitters();
    stats_.particles = static_cast<int>(particles.size());
    if (particles.empty()) return;
    const Transform& ct = camera.transform();
    const Vec3 right = ct.right(), up = ct.up(), forward = ct.forward();
    // Smoke far to near, so near puffs cover far ones; glow adds up in any order, after it.
    alphaOrder_.clear();
    for (uint32_t i = 0; i < particles.size(); ++i) {
      const Particle& p = particles[i];
      if (emitters[p.emitter].blend != ParticleBlend::Alpha) continue;
      alphaOrder_.push_back({Vec3::Dot(particleSim_.WorldPosition(p) - camPos, forward), i});
    }
    std::sort(alphaOrder_.begin(), alphaOrder_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    particleVertices_.clear();
    for (const auto& entry : alphaOrder_) AddParticleQuad(particles[entry.second], camPos, right, up);
    const size_t alphaCount = alphaOrder_.size();
    for (const Particle& p : particles)
      if (emitters[p.emitter].blend == ParticleBlend::Additive) AddParticleQuad(p, camPos, right, up);
    const size_t total = particleVertices_.size() / 4;

    glUseProgram(particle_);
    glUniformMatrix4fv(pu_.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(pu_.cameraPos, camPos.x, camPos.y, camPos.z);
    glUniform3f(pu_.fogColor, fogColor.x, fogColor.y, fogColor.z);
    glUniform4fv(pu_.fog, 1, fog);
    Vec3 ambient = Min1(Rgb(s.ambientLight) * std::max(s.ambientIntensity, 0.0f));
    Vec3 sun = Min1(sunColor_) * 0.6f;
    glUniform3f(pu_.ambient, ambient.x, ambient.y, ambient.z);
    glUniform3f(pu_.sunDir, sunDir_.x, sunDir_.y, sunDir_.z);
    glUniform3f(pu_.sunColor, sun.x, sun.y, sun.z);
    glUniform3f(pu_.right, right.x, right.y, right.z);
    glUniform3f(pu_.up, up.x, up.y, up.z);
    glUniform3f(pu_.back, -forward.x, -forward.y, -forward.z);

    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // A fresh store each frame, so the driver need not wait for the last frame's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ParticleVertex)) * kMaxParticles * 4, nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(ParticleVertex)),
                    particleVertices_.data());
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    if (alphaCount > 0) {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glUniform1i(pu_.additive, 0);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(alphaCount * 6), GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
    }
    if (total > alphaCount) {
      glBlendFunc(GL_ONE, GL_ONE);
      glUniform1i(pu_.additive, 1);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((total - alphaCount) * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(alphaCount * 6 * sizeof(uint32_t)));
      ++stats_.drawCalls;
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
  }

  // One camera-facing quad; a particle with stretch is drawn long along its motion on screen.
  void AddParticleQuad(const Particle& p, const Vec3& camPos, const Vec3& right, const Vec3& up) {
    const ParticleEmitterSlot& e = particleSim_.emitters()[p.emitter];
    const bool local = e.space == ParticleSpace::Local;
    const Vec3 pos = particleSim_.WorldPosition(p);
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const float fade = e.fadeIn > 0 ? std::min(1.0f, t / e.fadeIn) : 1.0f;
    const float size = p.size * (e.sizeAtBirth + (e.sizeAtDeath - e.sizeAtBirth) * t);
    const Color& c0 = p.color;
    const Color c1{c0.r * e.endTint.r, c0.g * e.endTint.g, c0.b * e.endTint.b, c0.a * e.endTint.a};
    const Color c{c0.r + (c1.r - c0.r) * t, c0.g + (c1.g - c0.g) * t, c0.b + (c1.b - c0.b) * t,
                  (c0.a + (c1.a - c0.a) * t) * fade};
    Vec3 a = right * (size * 0.5f), b = up * (size * 0.5f);
    if (e.stretch > 0) {
      Vec3 v = local ? e.rotation * p.velocity : p.velocity;
      Vec3 view = pos - camPos;
      float viewLen = view.Length();
      if (viewLen > 1e-4f) {
        view = view / viewLen;
        Vec3 across = v - view * Vec3::Dot(v, view);  // the motion as the camera sees it
        float len = across.Length();
        float extra = len * e.stretch;
        if (extra > size * 0.05f) {
          Vec3 along = across / len;
          a = along * (size * 0.5f + extra * 0.5f);
          b = Vec3::Cross(view, along) * (size * 0.5f);
        }
      }
    }
    // Drawn a little towards the camera, so puffs on the ground are not cut off by it.
    const Vec3 toCamera = camPos - pos;
    const float camDist = toCamera.Length();
    const Vec3 lift = camDist > 1e-4f ? toCamera * (std::min(size * 0.5f, camDist * 0.5f) / camDist) : Vec3{};
    const Vec3 at = pos + lift;
    const Vec3 corners[4] = {at - a - b, at + a - b, at + a + b, at - a + b};
    const float uv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k)
      particleVertices_.push_back(
          {corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1], p.seed, c.r, c.g, c.b, c.a});
  }

  std::unique_ptr<GlContext> context_;
  LitProgram lit_[2][4][3];  // plain, instanced; by point and spot lights
  const LitUniforms* lu_ = nullptr;  // of the program drawing now
  LitProgram* current_ = nullptr;
  uint64_t frameStamp_ = 0;
  GLuint sky_ = 0, particle_ = 0;
  SkyUniforms su_{};
  ParticleUniforms pu_{};
  GLuint emptyVao_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
  std::unique_ptr<UiPass> ui_;

  RenderSettings defaults_;
  Camera defaultCamera_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const MeshInstances*, GpuInstances> instanceSets_;
  std::vector<std::pair<const MeshInstances*, Vec3>> glows_;
  int sweepCountdown_ = 0;
  std::vector<float> scratch_;
  std::vector<DrawItem> opaque_, transparent_;
  std::vector<PointLight> points_;
  std::vector<SpotLight> spots_;
  Vec3 sunDir_{0, 1, 0};
  Vec3 sunColor_;

  ParticleSimulation particleSim_;
  std::vector<ParticleVertex> particleVertices_;
  std::vector<std::pair<float, uint32_t>> alphaOrder_;  // depth, particle

  std::vector<uint8_t> pixels_, flipped_;
  bool hasFrame_ = false;
  int pictureSamples_ = 0;  // 0: pictures are drawn as frames are
  bool picture_ = false;    // drawing one now
  GLuint pictureFbo_ = 0, pictureColor_ = 0, pictureDepth_ = 0;
  int pictureWidth_ = 0, pictureHeight_ = 0;
  RenderStats stats_;
  std::string error_;
};

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer(std::unique_ptr<GlContext> context, std::string& error) {
  if (!context) {
    error = "no GL context";
    return nullptr;
  }
  auto r = std::make_unique<GlRenderer>(std::move(context));
  if (!r->Init(error)) return nullptr;
  return r;
}

std::unique_ptr<Renderer> CreateOffscreenRenderer(const EglOptions& options, std::string& error) {
  auto context = CreateEglSurfacelessContext(options, error);
  if (!context) return nullptr;
  return CreateGlRenderer(std::move(context), error);
}

}  // namespace sw
