#include "vehicle/VehicleMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace sw {

namespace {

constexpr float kPi = 3.14159265358979323846f;

const Color kWhite{1, 1, 1, 1};
const Color kInterior{0.16f, 0.16f, 0.17f, 1};
const Color kSeat{0.24f, 0.21f, 0.19f, 1};
const Color kBlack{0.05f, 0.05f, 0.055f, 1};
const Color kSeam{0.07f, 0.07f, 0.08f, 1};
const Color kPlate{0.93f, 0.93f, 0.87f, 1};
const Color kPipe{0.38f, 0.38f, 0.4f, 1};
const Color kTyre{0.08f, 0.08f, 0.085f, 1};
const Color kTread{0.035f, 0.035f, 0.04f, 1};
const Color kSidewall{0.14f, 0.14f, 0.15f, 1};
const Color kRimShadow{0.09f, 0.09f, 0.1f, 1};
const Color kRimSilver{0.8f, 0.81f, 0.84f, 1};
const Color kRimSteel{0.55f, 0.56f, 0.58f, 1};
// The paint multiplies these: the floor under the cabin reads as interior, the bed as a liner.
const Color kCabinFloor{0.2f, 0.2f, 0.2f, 1};
const Color kBedFloor{0.3f, 0.3f, 0.3f, 1};
constexpr float kSill = 0.03f;  // chamfer of the lower body's bottom edge and the arches' edges

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// What a category looks like. Lengths in metres, rakes per metre of cabin height.
struct Style {
  float chamfer;      // the lower body's top edges
  float tumble;       // how much narrower the roof is than the cabin's base, each side
  float rakeFront;    // windscreen run along z
  float rakeRear;     // rear window run along z
  float frontExtend;  // the windscreen's base ahead of the cabin box
  float rearExtend;   // the rear window's base behind it
  float seatAt;       // the driver's place between the roof's rear (0) and front (1) edges
  float archGap;      // room above the tyre
  int doors;
  bool bed, flares, skirts;
  float rimRatio;  // rim radius over tyre radius
  int spokes;
  bool tread;
  bool roundHeadlights;
  float headlightW, headlightH, brakeW, brakeH;
  float taperFront, taperRear;  // the ends narrower than the body, seen from above
};

Style StyleOf(int category) {
  switch (category) {
    case 1:  // hill cars: square, high, big treaded wheels, open bed
      return {.chamfer = 0.05f,
              .tumble = 0.06f,
              .rakeFront = 0.35f,
              .rakeRear = 0.08f,
              .frontExtend = 0,
              .rearExtend = 0,
              .seatAt = 0.5f,
              .archGap = 0.1f,
              .doors = 2,
              .bed = true,
              .flares = true,
              .skirts = false,
              .rimRatio = 0.55f,
              .spokes = 6,
              .tread = true,
              .roundHeadlights = true,
              .headlightW = 0.2f,
              .headlightH = 0.2f,
              .brakeW = 0.12f,
              .brakeH = 0.24f,
              .taperFront = 0.04f,
              .taperRear = 0};
    case 2:  // sports cars: low, wide, long falling bonnet, fastback
      return {.chamfer = 0.11f,
              .tumble = 0.2f,
              .rakeFront = 1.6f,
              .rakeRear = 1.6f,
              .frontExtend = 0.15f,
              .rearExtend = 0.3f,
              .seatAt = 0.5f,
              .archGap = 0.04f,
              .doors = 2,
              .bed = false,
              .flares = false,
              .skirts = true,
              .rimRatio = 0.7f,
              .spokes = 5,
              .tread = false,
              .roundHeadlights = false,
              .headlightW = 0.36f,
              .headlightH = 0.09f,
              .brakeW = 0.38f,
              .brakeH = 0.07f,
              .taperFront = 0.08f,
              .taperRear = 0.06f};
    default:  // sedans: three boxes, four doors
      return {.chamfer = 0.08f,
              .tumble = 0.14f,
              .rakeFront = 0.9f,
              .rakeRear = 0.8f,
              .frontExtend = 0,
              .rearExtend = 0,
              .seatAt = 0.62f,
              .archGap = 0.06f,
              .doors = 4,
              .bed = false,
              .flares = false,
              .skirts = false,
              .rimRatio = 0.62f,
              .spokes = 6,
              .tread = false,
              .roundHeadlights = false,
              .headlightW = 0.3f,
              .headlightH = 0.13f,
              .brakeW = 0.3f,
              .brakeH = 0.13f,
              .taperFront = 0.06f,
              .taperRear = 0.05f};
  }
}

// ---------------------------------------------------------------- faces

Vec3 Newell(const Vec3* p, int n) {
  Vec3 r{};
  for (int i = 0; i < n; ++i) {
    const Vec3& a = p[i];
    const Vec3& b = p[(i + 1) % n];
    r.x += (a.y - b.y) * (a.z + b.z);
    r.y += (a.z - b.z) * (a.x + b.x);
    r.z += (a.x - b.x) * (a.y + b.y);
  }
  return r;
}

// A flat face with corners in order round `normal`'s direction (coinciding corners dropped).
void Emit(Mesh& m, const Vec3* p, int n, const Vec3& normal, const Color& c) {
  std::array<Vec3, 4> q{};
  int k = 0;
  for (int i = 0; i < n; ++i) {
    const Vec3& v = p[i];
    if (k > 0 && (v - q[static_cast<size_t>(k - 1)]).SqrLength() < 1e-10f) continue;
    q[static_cast<size_t>(k++)] = v;
  }
  while (k > 1 && (q[0] - q[static_cast<size_t>(k - 1)]).SqrLength() < 1e-10f) --k;
  if (k == 4) m.AddQuad(q[0], q[1], q[2], q[3], normal, c);
  if (k == 3) m.AddTriangle(q[0], q[1], q[2], normal, c);
}

// Corners in order: the face looks the way they turn (right-hand rule).
void Face(Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& col) {
  const Vec3 p[4]{a, b, c, d};
  Vec3 n = Newell(p, 4);
  float len = n.Length();
  if (len < 1e-7f) return;
  Emit(m, p, 4, n / len, col);
}

// A face of a convex shell around `centre`: it looks away from the centre (or towards it, for
// the inside of the shell).
void FaceFrom(Mesh& m, const Vec3& centre, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
              const Color& col, bool inward = false) {
  const Vec3 p[4]{a, b, c, d};
  Vec3 n = Newell(p, 4);
  float len = n.Length();
  if (len < 1e-7f) return;
  n = n / len;
  const Vec3 mid = (a + b + c + d) * 0.25f;
  if ((Vec3::Dot(n, mid - centre) < 0) != inward) n = -n;
  Emit(m, p, 4, n, col);
}

void Box(Mesh& m, const Vec3& centre, const Vec3& size, const Color& c) {
  m.Append(*meshes::Box(size, c), centre);
}

// A box given by two opposite corners.
void BoxSpan(Mesh& m, const Vec3& lo, const Vec3& hi, const Color& c) {
  Box(m, (lo + hi) * 0.5f, {std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y), std::fabs(hi.z - lo.z)}, c);
}

// A quad on a side of the vehicle (x = ±`x`, facing out), between heights and lengths.
void SideStrip(Mesh& m, float x, float y0, float y1, float z0, float z1, const Color& c) {
  for (float s : {-1.0f, 1.0f}) {
    const Vec3 n{s, 0, 0};
    m.AddQuad({s * x, y0, z0}, {s * x, y1, z0}, {s * x, y1, z1}, {s * x, y0, z1}, n, c);
  }
}

// ---------------------------------------------------------------- the lower body

// A function of z as knots, linear between them; two knots at one z make a step.
struct Profile {
  std::vector<std::pair<float, float>> knots;  // (z, value), z ascending

  // The value at z, on the near (`after` false) or far side of a step.
  float At(float z, bool after) const {
    if (knots.empty()) return 0;
    if (z < knots.front().first) return knots.front().second;
    if (z > knots.back().first) return knots.back().second;
    int first = -1, last = -1;
    for (size_t i = 0; i < knots.size(); ++i)
      if (knots[i].first == z) {
        if (first < 0) first = static_cast<int>(i);
        last = static_cast<int>(i);
      }
    if (first >= 0) return knots[static_cast<size_t>(after ? last : first)].second;
    for (size_t i = 1; i < knots.size(); ++i)
      if (z < knots[i].first) {
        const auto& a = knots[i - 1];
        const auto& b = knots[i];
        return Lerp(a.second, b.second, (z - a.first) / (b.first - a.first));
      }
    return knots.back().second;
  }
};

// One cross-section of the lower body. Half of it, from the bottom up (mirrored for the left):
// the floor to `xi`, up the inner wall of a wheel arch to `yn` (no arch: yn = yb), out under the
// arch to the side, up the side to the shoulder `ysh`, in along the chamfer to the top.
struct Station {
  float z, yb, yn, xi, xo, ysh, xt, yt;
};

constexpr int kSectionPoints = 12;

std::array<Vec3, kSectionPoints> Section(const Station& s) {
  const std::array<Vec3, 6> r{Vec3{s.xi, s.yb, s.z},         Vec3{s.xi, s.yn, s.z},
                              Vec3{s.xo - kSill, s.yn, s.z}, Vec3{s.xo, s.yn + kSill, s.z},
                              Vec3{s.xo, s.ysh, s.z},        Vec3{s.xt, s.yt, s.z}};
  auto mirror = [](Vec3 v) { return Vec3{-v.x, v.y, v.z}; };
  // Round the section anticlockwise seen from the front: along the floor to the right, up the
  // right side, across the top, down the left side.
  return {mirror(r[0]), r[0],         r[1],         r[2],         r[3],         r[4],
          r[5],         mirror(r[5]), mirror(r[4]), mirror(r[3]), mirror(r[2]), mirror(r[1])};
}

// A flat end of the lower body, looking along `facing` (+1 front, -1 rear).
void Cap(Mesh& m, const Station& s, float facing) {
  const auto p = Section(s);
  const Vec3 n{0, 0, facing};
  // Above the arches' height the outline is convex: a fan from its middle.
  std::vector<Vec3> upper{p[11], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10]};
  if (facing < 0) std::reverse(upper.begin(), upper.end());
  Vec3 mid{};
  for (const Vec3& v : upper) mid += v;
  mid = mid / static_cast<float>(upper.size());
  for (size_t i = 0; i < upper.size(); ++i) {
    const Vec3& a = upper[i];
    const Vec3& b = upper[(i + 1) % upper.size()];
    if ((a - b).SqrLength() < 1e-10f) continue;
    m.AddTriangle(mid, a, b, n, kWhite);
  }
  if (s.yn > s.yb + 1e-4f) m.AddQuad(p[0], p[1], p[2], p[11], n, kWhite);
}

// ---------------------------------------------------------------- wheels

void Mirror(Mesh& m) {
  for (Vec3& p : m.positions) p.x = -p.x;
  for (Vec3& n : m.normals) n.x = -n.x;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
}

uint32_t Vertex(Mesh& m, const Vec3& p, const Vec3& n, const Color& c) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back({});
  m.colors.push_back(c);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// A wheel turning about x, rim on the +x side (`left` mirrors it): a treaded tyre round a rim
// with spokes, so that its turning shows.
std::shared_ptr<Mesh> WheelMesh(const Style& st, float radius, float width, const Color& rimColor,
                                bool left) {
  auto m = std::make_shared<Mesh>();
  const int n = 10;
  const float h = width * 0.5f;
  const float rim = radius * st.rimRatio;
  auto dir = [n](int i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    return Vec3{0, std::cos(a), std::sin(a)};
  };
  for (int i = 0; i < n; ++i) {
    const Vec3 d0 = dir(i), d1 = dir(i + 1);
    const Color& c = st.tread && (i % 2) ? kTread : kTyre;
    // The tread is smooth-shaded; each segment carries its own colour so the blocks show.
    uint32_t a = Vertex(*m, Vec3{-h, 0, 0} + d0 * radius, d0, c);
    uint32_t b = Vertex(*m, Vec3{h, 0, 0} + d0 * radius, d0, c);
    uint32_t cc = Vertex(*m, Vec3{h, 0, 0} + d1 * radius, d1, c);
    uint32_t d = Vertex(*m, Vec3{-h, 0, 0} + d1 * radius, d1, c);
    Vec3 out = (d0 + d1).Normalized();
    for (auto [x, y, z] : {std::array<uint32_t, 3>{a, b, cc}, std::array<uint32_t, 3>{a, cc, d}}) {
      Vec3 f = Vec3::Cross(m->positions[y] - m->positions[x], m->positions[z] - m->positions[x]);
      if (Vec3::Dot(f, out) < 0) std::swap(y, z);
      m->indices.insert(m->indices.end(), {x, y, z});
    }
    // Outer sidewall from the rim to the tread, the inner side closed, the rim's face.
    m->AddQuad(Vec3{h, 0, 0} + d0 * rim, Vec3{h, 0, 0} + d0 * radius, Vec3{h, 0, 0} + d1 * radius,
               Vec3{h, 0, 0} + d1 * rim, {1, 0, 0}, kSidewall);
    m->AddTriangle({-h, 0, 0}, Vec3{-h, 0, 0} + d0 * radius, Vec3{-h, 0, 0} + d1 * radius, {-1, 0, 0}, kTyre);
    m->AddTriangle({h, 0, 0}, Vec3{h, 0, 0} + d0 * rim, Vec3{h, 0, 0} + d1 * rim, {1, 0, 0}, rimColor);
  }
  // Dark openings between the spokes, a hair proud of the rim's face.
  const float spoke = 0.28f * 2 * kPi / static_cast<float>(st.spokes);
  for (int k = 0; k < st.spokes; ++k) {
    float a0 = 2 * kPi * static_cast<float>(k) / static_cast<float>(st.spokes) + spoke * 0.5f;
    float a1 = 2 * kPi * static_cast<float>(k + 1) / static_cast<float>(st.spokes) - spoke * 0.5f;
    auto at = [&](float a, float r) { return Vec3{h + 0.003f, std::cos(a) * r, std::sin(a) * r}; };
    m->AddQuad(at(a0, rim * 0.32f), at(a0, rim * 0.84f), at(a1, rim * 0.84f), at(a1, rim * 0.32f), {1, 0, 0},
               kRimShadow);
  }
  if (left) Mirror(*m);
  m->MarkChanged();
  return m;
}

}  // namespace

VehicleModelMeshes BuildVehicleModelMeshes(const VehicleSpec& entry) {
  const VehicleModel& md = entry.model;
  const Style st = StyleOf(entry.category);
  const float h0 = md.groundClearance + md.bodyHeight * 0.5f;  // the root above the ground
  const float R = entry.wheel.Radius;
  const float L2 = md.bodyLength * 0.5f, W2 = md.bodyWidth * 0.5f;
  const float yb = md.groundClearance, yT = md.groundClearance + md.bodyHeight;
  // The overhangs sit higher than the floor between the axles, as their colliders do.
  const float yOver = yb + md.bodyHeight * 0.2f;
  const float archHalf = R + 0.1f;
  const float archTop = std::min(2 * R + st.archGap, yT - st.chamfer - 0.06f);
  const float archLow = std::min(std::max(yOver, R * 0.85f), archTop);
  const float xi = std::max(md.track * 0.5f - md.wheelWidth * 0.5f - 0.03f, 0.2f);
  const Color trim = md.trimColor;

  // The cabin: its glass starts on the lower body's top and ends under the collider's roof.
  const float yB = yT, yR = md.cabinOffset.y + md.cabinSize.y * 0.5f;
  const float cabH = std::max(yR - yB, 0.2f);
  const float zRB = std::max(md.cabinOffset.z - md.cabinSize.z * 0.5f - st.rearExtend, -L2 + 0.4f);
  const float zFB = std::min(md.cabinOffset.z + md.cabinSize.z * 0.5f + st.frontExtend, L2 - 0.3f);
  const float zRF = zFB - std::min(st.rakeFront * cabH, (zFB - zRB) * 0.55f);
  const float zRR = std::min(zRB + st.rakeRear * cabH, zRF - 0.2f);
  const float hb = std::min(W2 - st.chamfer - 0.02f, md.cabinSize.x * 0.5f + 0.03f);
  const float hr = hb - st.tumble;
  const float yBed = yT - 0.32f;

  // ---- the lower body, lofted through its cross-sections
  Profile bottom, notch, plan, top, chamfer;
  const float aR = md.rearAxleZ, aF = md.frontAxleZ;
  bottom.knots = {{-L2, yOver}, {aR, yOver}, {aR, yb}, {aF, yb}, {aF, yOver}, {L2, yOver}};
  for (float a : {aR, aF}) {
    const float k[] = {a - archHalf, a - archHalf * 0.55f, a + archHalf * 0.55f, a + archHalf};
    notch.knots.insert(
        notch.knots.end(),
        {{k[0], 0}, {k[0], archLow}, {k[1], archTop}, {k[2], archTop}, {k[3], archLow}, {k[3], 0}});
  }
  plan.knots = {{-L2, W2 - st.taperRear}, {-L2 + 0.3f, W2}, {L2 - 0.35f, W2}, {L2, W2 - st.taperFront}};
  chamfer.knots = {{-L2, st.chamfer}, {L2, st.chamfer}};
  const float headY = md.headlights[0].y;
  switch (entry.category) {
    case 1:
      // The open bed behind the cab, its walls and tailgate added as boxes.
      top.knots = {{-L2, yBed}, {zRB, yBed}, {zRB, yT}, {zFB, yT}, {L2 - 0.1f, yT - 0.04f}, {L2, yT - 0.1f}};
      chamfer.knots = {{-L2, 0}, {zRB, 0}, {zRB, st.chamfer}, {L2, st.chamfer}};
      break;
    case 2: {
      // A long bonnet falling to a nose just above the headlights.
      const float nose = std::min(std::max(headY + st.headlightH * 0.5f + 0.05f, yOver + 0.2f), yT - 0.05f);
      top.knots = {{-L2, yT - 0.08f},           {-L2 + 0.2f, yT - 0.02f},   {zRB, yT}, {zFB, yT - 0.01f},
                   {aF, Lerp(nose, yT, 0.45f)}, {L2 - 0.15f, nose + 0.02f}, {L2, nose}};
      break;
    }
    default:
      // Bonnet and boot lids a little below the belt line: three boxes.
      top.knots = {{-L2, yT - 0.1f}, {-L2 + 0.15f, yT - 0.04f}, {zRB - 0.06f, yT - 0.025f}, {zRB, yT},
                   {zFB, yT},        {zFB + 0.06f, yT - 0.03f}, {L2 - 0.15f, yT - 0.06f},   {L2, yT - 0.13f}};
      break;
  }
  std::vector<float> zs;
  for (const Profile* p : {&bottom, &notch, &plan, &top, &chamfer})
    for (const auto& k : p->knots) zs.push_back(std::clamp(k.first, -L2, L2));
  std::sort(zs.begin(), zs.end());
  zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
  auto station = [&](float z, bool after) {
    Station s;
    s.z = z;
    s.yb = bottom.At(z, after);
    s.yn = std::max(s.yb, notch.At(z, after));
    s.xo = plan.At(z, after);
    s.xi = std::min(xi, s.xo - kSill - 0.01f);
    const float ch = chamfer.At(z, after);
    s.yt = top.At(z, after);
    s.ysh = std::max(s.yt - ch, s.yn + kSill + 0.005f);
    s.yt = std::max(s.yt, s.ysh);
    s.xt = s.xo - (s.yt - s.ysh);
    return s;
  };
  std::vector<Station> stations;
  for (float z : zs) {
    Station a = station(z, false), b = station(z, true);
    stations.push_back(a);
    if (a.yb != b.yb || a.yn != b.yn || a.yt != b.yt || a.xo != b.xo || a.ysh != b.ysh) stations.push_back(b);
  }

  auto paint = std::make_shared<Mesh>();
  auto trimMesh = std::make_shared<Mesh>();
  auto glass = std::make_shared<Mesh>();
  auto lenses = std::make_shared<Mesh>();
  Mesh& P = *paint;
  Mesh& T = *trimMesh;

  // Each edge of the section swept from station to station; where it runs straight on through
  // several stations (the sides between the arches, the floor, a flat bonnet) one long face.
  std::vector<std::array<Vec3, kSectionPoints>> sections;
  for (const Station& s : stations) sections.push_back(Section(s));
  auto topColorAt = [&](float z) {
    if (z > zRB && z < zFB) return kCabinFloor;
    if (st.bed && z < zRB) return kBedFloor;
    return kWhite;
  };
  for (size_t i = 0; i < kSectionPoints; ++i) {
    const size_t j = (i + 1) % kSectionPoints;
    // Whether the face from station k0 to k1 passes through every station between them.
    auto straight = [&](size_t k0, size_t k1) {
      for (size_t e : {i, j}) {
        const Vec3 p0 = sections[k0][e], p1 = sections[k1][e];
        for (size_t m = k0 + 1; m < k1; ++m) {
          const Vec3 p = sections[m][e];
          if (std::fabs(p1.z - p0.z) < 1e-6f) {
            if ((p - p0).SqrLength() > 1e-10f || (p - p1).SqrLength() > 1e-10f) return false;
            continue;
          }
          if ((p - Lerp(p0, p1, (p.z - p0.z) / (p1.z - p0.z))).SqrLength() > 1e-8f) return false;
        }
      }
      return true;
    };
    for (size_t k = 0; k + 1 < sections.size();) {
      size_t end = k + 1;
      const Color c = i == 6 ? topColorAt((stations[k].z + stations[end].z) * 0.5f) : kWhite;
      while (end + 1 < sections.size() && straight(k, end + 1) &&
             (i != 6 || topColorAt((stations[end].z + stations[end + 1].z) * 0.5f) == c))
        ++end;
      Face(P, sections[k][i], sections[k][j], sections[end][j], sections[end][i], c);
      k = end;
    }
  }
  Cap(P, stations.back(), 1);
  Cap(P, stations.front(), -1);

  // ---- the cabin: pillars and roof in the paint, windows in glass, lined inside
  const Vec3 cabinCentre{0, (yB + yR) * 0.5f, (zRB + zFB) * 0.5f};
  auto side = [&](float s, float y, float z) {
    float t = (y - yB) / cabH;
    return Vec3{s * Lerp(hb, hr, t), y, z};
  };
  auto zRear = [&](float y) { return Lerp(zRB, zRR, (y - yB) / cabH); };
  auto zFront = [&](float y) { return Lerp(zFB, zRF, (y - yB) / cabH); };
  // A panel with a window in it: the frame round the window in paint (lined inside), the glass
  // in the window on both faces.
  auto panel = [&](const std::array<Vec3, 4>& outer, const std::array<Vec3, 4>& window) {
    for (size_t i = 0; i < 4; ++i) {
      size_t j = (i + 1) % 4;
      FaceFrom(P, cabinCentre, outer[i], outer[j], window[j], window[i], kWhite);
      FaceFrom(T, cabinCentre, outer[i], outer[j], window[j], window[i], kInterior, true);
    }
    FaceFrom(*glass, cabinCentre, window[0], window[1], window[2], window[3], kWhite);
    FaceFrom(*glass, cabinCentre, window[0], window[1], window[2], window[3], kWhite, true);
  };
  const float y0 = yB + 0.035f, y1 = yR - std::max(0.045f, cabH * 0.08f);
  const float pillarA = 0.07f, pillarC = std::max(0.08f, (zRR - zRB) * 0.25f), pillarB = 0.045f;
  for (float s : {-1.0f, 1.0f}) {
    const Vec3 A = side(s, yB, zRB), B = side(s, yR, zRR), C = side(s, yR, zRF), D = side(s, yB, zFB);
    if (st.doors == 4) {
      const float zMid = Lerp(zRR, zRF, 0.45f);
      const Vec3 Mb = side(s, yB, zMid), Mt = side(s, yR, zMid);
      panel({A, B, Mt, Mb}, {side(s, y0, zRear(y0) + pillarC), side(s, y1, zRear(y1) + pillarC),
                             side(s, y1, zMid - pillarB), side(s, y0, zMid - pillarB)});
      panel({Mb, Mt, C, D}, {side(s, y0, zMid + pillarB), side(s, y1, zMid + pillarB),
                             side(s, y1, zFront(y1) - pillarA), side(s, y0, zFront(y0) - pillarA)});
    } else {
      panel({A, B, C, D}, {side(s, y0, zRear(y0) + pillarC), side(s, y1, zRear(y1) + pillarC),
                           side(s, y1, zFront(y1) - pillarA), side(s, y0, zFront(y0) - pillarA)});
    }
  }
  auto inset = [](const std::array<Vec3, 4>& q, float u0, float v0, float v1) {
    // q: right base, right top, left top, left base.
    auto at = [&](float u, float v) { return Lerp(Lerp(q[0], q[3], u), Lerp(q[1], q[2], u), v); };
    return std::array<Vec3, 4>{at(u0, v0), at(u0, 1 - v1), at(1 - u0, 1 - v1), at(1 - u0, v0)};
  };
  {
    const std::array<Vec3, 4> screen{side(1, yB, zFB), side(1, yR, zRF), side(-1, yR, zRF),
                                     side(-1, yB, zFB)};
    panel(screen, inset(screen, 0.07f, 0.05f, 0.08f));
    const std::array<Vec3, 4> rear{side(1, yB, zRB), side(1, yR, zRR), side(-1, yR, zRR), side(-1, yB, zRB)};
    panel(rear, inset(rear, 0.12f, 0.12f, 0.1f));
    const Vec3 roof[4]{side(1, yR, zRR), side(1, yR, zRF), side(-1, yR, zRF), side(-1, yR, zRR)};
    FaceFrom(P, cabinCentre, roof[0], roof[1], roof[2], roof[3], kWhite);
    FaceFrom(T, cabinCentre, roof[0], roof[1], roof[2], roof[3], kInterior, true);
  }
  // Mirrors at the foot of the windscreen pillars.
  for (float s : {-1.0f, 1.0f})
    Box(P, {s * (hb + 0.07f), yB + 0.09f, zFB - 0.16f}, {0.13f, 0.08f, 0.07f}, kWhite);

  // ---- inside: the driver's place, the other seat, the dashboard
  VehicleModelLayout lay;
  lay.exhaustY = yOver - 0.03f;
  constexpr float kSittingHeight = 0.81f;  // the rider from the hips to the top of the head
  const float hips = std::max(yb + 0.1f, std::min(yT - 0.3f, yR - kSittingHeight - 0.1f));
  const float seatZ = Lerp(zRR, zRF, st.seatAt) + 0.05f;
  lay.seat = {-hb * 0.45f, hips, seatZ};
  const float wheelY = hips + 0.4f;
  float wheelZ = seatZ + 0.5f;
  if (wheelY > yB) wheelZ = std::min(wheelZ, zFront(wheelY) - 0.16f);
  lay.steeringWheel = {lay.seat.x, wheelY, std::max(wheelZ, seatZ + 0.3f)};
  lay.roofY = yR;
  lay.beltY = yB;
  for (float s : {-1.0f, 1.0f})
    Box(T, {s * std::fabs(lay.seat.x), hips + 0.36f, seatZ - 0.2f}, {0.44f, 0.62f, 0.1f}, kSeat);
  {
    const float dashTop = yB + 0.07f;
    const float dashFront = zFront(dashTop) - 0.02f;
    BoxSpan(T, {-hb + 0.04f, yB - 0.12f, dashFront - 0.3f}, {hb - 0.04f, dashTop, dashFront}, kInterior);
  }

  // ---- ends: bumpers, grilles, plates, pipes
  const float bumperLo = yOver - 0.03f, bumperHi = yOver + 0.16f;
  BoxSpan(T, {-(W2 - 0.03f), bumperLo, L2 - 0.03f}, {W2 - 0.03f, bumperHi, L2 + 0.05f}, trim);
  BoxSpan(T, {-(W2 - 0.03f), bumperLo, -L2 - 0.05f}, {W2 - 0.03f, bumperHi, -L2 + 0.03f}, trim);
  const float headX = std::fabs(md.headlights[0].x);
  BoxSpan(T, {-0.16f, bumperHi + 0.02f, -L2 - 0.012f}, {0.16f, bumperHi + 0.12f, -L2 + 0.01f}, kPlate);
  switch (entry.category) {
    case 1: {
      // A square grille with bars, and a bull bar in front of it.
      const float gx = std::max(headX - st.headlightW * 0.5f - 0.05f, 0.15f);
      BoxSpan(T, {-gx, headY - 0.15f, L2 - 0.01f}, {gx, headY + 0.13f, L2 + 0.012f}, kBlack);
      for (int i = 0; i < 3; ++i) {
        float y = headY - 0.09f + 0.08f * static_cast<float>(i);
        BoxSpan(T, {-gx, y - 0.015f, L2}, {gx, y + 0.015f, L2 + 0.025f}, trim);
      }
      const float barZ0 = L2 + 0.05f, barZ1 = L2 + 0.11f, barX = gx * 0.75f;
      for (float s : {-1.0f, 1.0f})
        BoxSpan(T, {s * barX - 0.03f, bumperHi, barZ0}, {s * barX + 0.03f, headY + 0.12f, barZ1}, trim);
      BoxSpan(T, {-barX - 0.03f, headY + 0.06f, barZ0}, {barX + 0.03f, headY + 0.12f, barZ1}, trim);
      break;
    }
    case 2:
      // A wide low intake in the bumper, a splitter under it and a diffuser at the back.
      BoxSpan(T, {-(W2 - 0.25f), bumperLo + 0.04f, L2 + 0.04f}, {W2 - 0.25f, bumperHi - 0.04f, L2 + 0.06f},
              kBlack);
      BoxSpan(T, {-(W2 - 0.1f), bumperLo - 0.03f, L2 - 0.1f}, {W2 - 0.1f, bumperLo, L2 + 0.08f}, kBlack);
      BoxSpan(T, {-(W2 - 0.3f), bumperLo - 0.03f, -L2 - 0.06f}, {W2 - 0.3f, bumperLo + 0.06f, -L2 + 0.2f},
              kBlack);
      break;
    default: {
      // A grille between the headlights with a frame in the trim colour, and a front plate.
      const float gx = std::max(headX - st.headlightW * 0.5f - 0.05f, 0.15f);
      BoxSpan(T, {-gx - 0.02f, headY - 0.08f, L2 - 0.01f}, {gx + 0.02f, headY + 0.06f, L2 + 0.008f}, trim);
      BoxSpan(T, {-gx, headY - 0.06f, L2}, {gx, headY + 0.04f, L2 + 0.014f}, kBlack);
      BoxSpan(T, {-0.16f, bumperLo + 0.03f, L2 + 0.05f}, {0.16f, bumperLo + 0.13f, L2 + 0.062f}, kPlate);
      break;
    }
  }
  // Exhaust pipes under the rear bumper, where the boost flames come out.
  for (float s : {-1.0f, 1.0f})
    BoxSpan(T, {s * 0.3f * md.bodyWidth - 0.04f, lay.exhaustY - 0.04f, -L2 - 0.08f},
            {s * 0.3f * md.bodyWidth + 0.04f, lay.exhaustY + 0.04f, -L2 + 0.15f}, kPipe);

  // ---- sides: door seams and handles, arch trim, skirts
  auto shoulderAt = [&](float z) { return station(z, false).ysh; };
  std::vector<float> seams;
  if (st.doors == 4) {
    const float zMid = Lerp(zRR, zRF, 0.45f);
    seams = {zFB - 0.02f, zMid, zRB + 0.12f};
  } else {
    seams = {zFB - 0.02f, Lerp(zRB, zFB, 0.18f)};
  }
  const float doorLo = (st.bed ? yb : yb + 0.05f) + kSill;
  for (float z : seams)
    SideStrip(T, W2 + 0.003f, doorLo, shoulderAt(z) - 0.02f, z - 0.006f, z + 0.006f, kSeam);
  for (size_t i = 1; i < seams.size(); ++i) {  // a handle near each door's rear edge
    const float z = seams[i] + 0.12f;
    SideStrip(T, W2 + 0.006f, yB - 0.14f, yB - 0.11f, z, z + 0.13f, kSeam);
  }
  if (st.flares) {
    // Black flares along the arches' edges.
    for (float a : {aR, aF}) {
      const Vec3 k[4]{{0, archLow, a - archHalf},
                      {0, archTop, a - archHalf * 0.55f},
                      {0, archTop, a + archHalf * 0.55f},
                      {0, archLow, a + archHalf}};
      for (int i = 0; i < 3; ++i)
        for (float s : {-1.0f, 1.0f}) {
          const float x = s * (W2 + 0.012f);
          const Vec3 p0{x, k[i].y, k[i].z}, p1{x, k[i + 1].y, k[i + 1].z};
          const Vec3 up{0, 0.08f, 0};
          T.AddQuad(p0, p1, p1 + up, p0 + up, {s, 0, 0}, kBlack);
        }
    }
  }
  if (st.skirts) {
    const float z0 = aR + archHalf, z1 = aF - archHalf;
    SideStrip(T, W2 + 0.004f, yb, yb + 0.08f, z0, z1, kBlack);
  }

  // ---- the bed and its roll bar (hill cars), the wing (sports cars with a spoiler)
  if (st.bed) {
    const float wall = 0.07f;
    for (float s : {-1.0f, 1.0f}) BoxSpan(P, {s * W2, yBed, -L2}, {s * (W2 - wall), yT, zRB}, kWhite);
    BoxSpan(P, {-(W2 - wall), yBed, -L2}, {W2 - wall, yT, -L2 + 0.06f}, kWhite);
    // Caps along the walls' tops, so the bed's outline reads from behind.
    for (float s : {-1.0f, 1.0f})
      BoxSpan(T, {s * (W2 + 0.005f), yT, -L2 - 0.005f}, {s * (W2 - wall - 0.005f), yT + 0.025f, zRB}, trim);
    BoxSpan(T, {-(W2 - wall), yT, -L2 - 0.005f}, {W2 - wall, yT + 0.025f, -L2 + 0.065f}, trim);
    if (md.roofBars) {
      const float z = zRB - 0.12f, x = W2 - wall * 0.5f, topY = yR - 0.04f;
      for (float s : {-1.0f, 1.0f})
        BoxSpan(T, {s * x - 0.035f, yT, z - 0.035f}, {s * x + 0.035f, topY, z + 0.035f}, trim);
      BoxSpan(T, {-x - 0.035f, topY - 0.07f, z - 0.035f}, {x + 0.035f, topY, z + 0.035f}, trim);
      // A row of lamps on the bar.
      for (int i = 0; i < 4; ++i) {
        float lx = (static_cast<float>(i) - 1.5f) * 0.3f;
        BoxSpan(*lenses, {lx - 0.09f, topY, z - 0.04f}, {lx + 0.09f, topY + 0.1f, z + 0.03f}, kWhite);
      }
    }
  } else if (md.spoiler) {
    const float z = -L2 + 0.2f, y = yT + 0.12f;
    const float deck = top.At(z, false);
    for (float s : {-1.0f, 1.0f})
      BoxSpan(T, {s * 0.55f * W2 - 0.03f, deck - 0.02f, z - 0.06f}, {s * 0.55f * W2 + 0.03f, y, z + 0.06f},
              trim);
    BoxSpan(T, {-0.92f * W2, y, z - 0.16f}, {0.92f * W2, y + 0.04f, z + 0.16f}, trim);
  }

  // ---- lamps: the headlights' glass (their night glow is a part of its own), brake-light sizes
  auto lamp = std::make_shared<Mesh>();
  if (st.roundHeadlights) {
    const float r = st.headlightW * 0.5f;
    const int n = 8;
    for (int i = 0; i < n; ++i) {
      float a0 = 2 * kPi * static_cast<float>(i) / n, a1 = 2 * kPi * static_cast<float>(i + 1) / n;
      const Vec3 p0{std::cos(a0) * r, std::sin(a0) * r, 0}, p1{std::cos(a1) * r, std::sin(a1) * r, 0};
      lamp->AddTriangle({0, 0, 0.015f}, p0 + Vec3{0, 0, 0.015f}, p1 + Vec3{0, 0, 0.015f}, {0, 0, 1}, kWhite);
      const Vec3 out = (p0 + p1).Normalized();
      lamp->AddQuad(p0 + Vec3{0, 0, -0.015f}, p1 + Vec3{0, 0, -0.015f}, p1 + Vec3{0, 0, 0.015f},
                    p0 + Vec3{0, 0, 0.015f}, out, kWhite);
    }
    lay.headlightSize = {st.headlightW, st.headlightW, 0.03f};
  } else {
    Box(*lamp, {}, {st.headlightW, st.headlightH, 0.03f}, kWhite);
    lay.headlightSize = {st.headlightW, st.headlightH, 0.03f};
  }
  lamp->MarkChanged();
  for (const Vec3& h : md.headlights) lenses->Append(*lamp, {h.x, h.y, h.z + 0.005f});
  lay.brakeLightSize = {st.brakeW, st.brakeH, 0.03f};

  // ---- wheels
  const Color rimColor = entry.category == 1 ? kRimSteel : kRimSilver;

  VehicleModelMeshes out;
  // Into the body's frame: its origin on the rear axle at the wheels' height, so that the body
  // pitches up in a wheelie about where the rear wheels touch.
  out.origin = {0, R - h0, md.rearAxleZ};
  const Vec3 shift = out.origin + Vec3{0, h0, 0};
  for (Mesh* m : {&P, &T, glass.get(), lenses.get()}) {
    for (Vec3& p : m->positions) p -= shift;
    m->MarkChanged();
  }
  lay.seat -= shift;
  lay.steeringWheel -= shift;
  lay.roofY -= shift.y;
  lay.beltY -= shift.y;
  lay.exhaustY -= h0;  // the pipes' flames ride on the root
  out.paint = paint;
  out.trim = trimMesh;
  out.glass = glass;
  out.lenses = lenses;
  out.headlight = lamp;
  out.wheelRight = WheelMesh(st, R, md.wheelWidth, rimColor, false);
  out.wheelLeft = WheelMesh(st, R, md.wheelWidth, rimColor, true);
  out.layout = lay;
  return out;
}

}  // namespace sw
