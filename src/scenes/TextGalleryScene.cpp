// "TextGallery": every interface language's own name beside a sentence in its script, in two
// columns, to see at a glance that each script is shaped, ordered and fits its box.
#include "platform/render/Camera.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"

namespace sw {

namespace {

struct GalleryLine {
  const char* ownName;  // as the language selector shows it
  const char* sample;   // "The road is open."
};

// In the order of the stored language numbers, 1 to 15.
constexpr GalleryLine kLines[] = {
    {"ENGLISH", "The road is open."},
    {"عربى", "الطريق مفتوح."},
    {"বাংলা", "রাস্তা খোলা আছে।"},
    {"中文", "道路已经开放。"},
    {"FRENCH", "La route est ouverte."},
    {"DEUTSCHE", "Die Straße ist frei."},
    {"हींदी", "सड़क खुली है।"},
    {"INDONESIA", "Jalannya sudah dibuka."},
    {"ITALIANO", "La strada è aperta."},
    {"日本語", "道路は開通しています。"},
    {"PORTUGUESE", "A estrada está aberta."},
    {"русский", "Дорога открыта."},
    {"Türk", "Yol açık."},
    {"اردو", "سڑک کھلی ہے۔"},
    {"Tiếng Việt", "Con đường đã thông."},
};

constexpr int kRowsPerColumn = 8;
constexpr float kColumnX[2] = {40, 660};
constexpr float kColumnWidth = 580;
constexpr float kFirstRowTop = 120, kRowHeight = 64, kRowStep = 72;
constexpr float kNameWidth = 190;

// Pinned to the canvas's upper-left corner, `x` right and `top` down from it.
RectLayout TopLeft(float x, float top, float w, float h) {
  RectLayout r;
  r.anchorMin = r.anchorMax = r.pivot = {0, 1, 0};
  r.anchoredPosition = {x, -top, 0};
  r.sizeDelta = {w, h, 0};
  return r;
}

// Full height of the parent, from `left` to `right` in from its edges.
RectLayout Band(float left, float right) {
  RectLayout r;
  r.anchorMin = {0, 0, 0};
  r.anchorMax = {1, 1, 0};
  r.anchoredPosition = {(left - right) * 0.5f, 0, 0};
  r.sizeDelta = {-(left + right), 0, 0};
  return r;
}

Text* AddText(Engine& e, const std::string& name, Transform* parent, const std::string& s, int size,
              const Color& color, TextAlign align, const RectLayout& rect) {
  auto* t = e.CreateObject(name, parent)->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
  t->rect = rect;
  return t;
}

void BuildTextGallery(Engine& e) {
  GameObject* cam = e.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClear::SolidColor;
  camera->backgroundColor = {0.09f, 0.11f, 0.15f, 1};

  RectLayout title;
  title.anchorMin = title.anchorMax = title.pivot = {0.5f, 1, 0};
  title.anchoredPosition = {0, -24, 0};
  title.sizeDelta = {1200, 64, 0};
  AddText(e, "Title", nullptr, "Stuntway — The road is open, in fifteen languages", 40, {1, 1, 1, 1},
          TextAlign::MiddleCenter, title);
  auto* rule = e.CreateObject("Rule")->AddComponent<Image>();
  rule->color = {1, 0.76f, 0.3f, 0.8f};
  rule->rect = TopLeft(kColumnX[0], 96, kColumnX[1] + kColumnWidth - kColumnX[0], 2);

  const Color nameColor{1, 0.8f, 0.38f, 1}, sampleColor{0.94f, 0.95f, 0.97f, 1};
  for (int i = 0; i < static_cast<int>(std::size(kLines)); ++i) {
    const int column = i / kRowsPerColumn, row = i % kRowsPerColumn;
    const std::string n = std::to_string(i + 1);
    GameObject* line = e.CreateObject("Language" + n);
    auto* stripe = line->AddComponent<Image>();
    stripe->color = row % 2 ? Color{1, 1, 1, 0.035f} : Color{1, 1, 1, 0.075f};
    stripe->rect = TopLeft(kColumnX[column], kFirstRowTop + row * kRowStep, kColumnWidth, kRowHeight);
    AddText(e, "Name" + n, &line->transform, kLines[i].ownName, 26, nameColor, TextAlign::MiddleLeft,
            Band(18, kColumnWidth - 18 - kNameWidth));
    AddText(e, "Sample" + n, &line->transform, kLines[i].sample, 28, sampleColor, TextAlign::MiddleLeft,
            Band(18 + kNameWidth, 18));
  }
}

}  // namespace

void RegisterTextGalleryScene(Engine& engine) {
  engine.RegisterScene(std::string(SceneNames::TextGallery), BuildTextGallery);
}

}  // namespace sw
