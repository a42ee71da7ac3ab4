// The interface texts of the garage, the level map and the driving scene in the game's fifteen
// languages, built into the game (no files to lose or mistranslate at run time). Languages are
// the numbers stored under "Langauge": 1 English, 2 Arabic, 3 Bengali, 4 Chinese, 5 French,
// 6 German, 7 Hindi, 8 Indonesian, 9 Italian, 10 Japanese, 11 Portuguese, 12 Russian, 13 Turkish,
// 14 Urdu, 15 Vietnamese.
//
// The data and its plain lookups are header-only and constexpr, so the text layer's tests can
// shape every text without linking the game.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sw {

// Sizes the per-language tables below and the language screen's button array. Raising it is not
// enough for a sixteenth language: LanguageOfStored has its own 14 and 15, each table needs a new
// last entry, and the button grid, five to a row, would start a fourth row at y 125 - 3 * 104 =
// -187, close to the continue button at -250.
inline constexpr int kLanguageCount = 15;

// Which panel a slot is on; the localiser writes a panel only in the scenes that have it.
enum class SlotScope : uint8_t { Garage, SettingsPanel, LevelMap, InLevel };

// The words of the table. Slots showing the same label on several panels share one word, so they
// can never drift apart. The last three are composed rather than looked up.
enum class Word : uint8_t {
  // Number 0. A word's number is its row in wordTable, so a new word goes in at the same place in
  // both. The text is broken into two lines in every language.
  WatchVideo,
  GiftReady,
  // Means "available in", not climbing into a car: the translations speak of the time left, as in
  // the French DISPONIBLE DANS. The time itself is not part of the text.
  GetIn,
  Camera,
  // Two lines in every language, with the break placed to suit each language's word order rather
  // than translated line by line.
  BackFromCam,
  // Shared by PlayCS, PlayLS and PlayLC, so an edit of this row shows in the garage, on the level
  // map and in the driving scene.
  Play,
  // Shared by Buy in the garage and Buy2 in a level.
  Buy,
  TryIt,
  PlsBuyFirst,
  // The slots BuyColorToPlay1 to BuyColorToPlay3 all show this one text, so nothing particular to
  // one of them can go into it.
  BuyColorToPlay,
  Selected,
  SelectCarType,
  // The 150 is written into all fifteen texts, unlike the amount in GiftSentence, so a different
  // reward means editing the whole row.
  WatchVideoEarned,
  OpenGiftBox,
  MoreGifts,
  // Shared by NoThanks and NoThanks2 in the garage and NoThanksLC in a level.
  NoThanks,
  LikedCar,
  // States a game rule in words, one level for a trial car; if the rule changes, the whole row has
  // to follow.
  TrialTip,
  // Shared by four slots: the settings panel's own heading and SettingsP, SettingsLC and SettingsE
  // in a level.
  Settings,
  Volume,
  Languages,
  // Names the setting. The value chosen for it is QualityLabel, which has a table of its own.
  Quality,
  Controllers,
  // Shared by OutStearingType and InStreaingTypeA. The lookups take no steering choice, so both
  // slots get the letter A from here.
  SteeringA,
  SteeringB,
  SteeringC,
  SteeringD,
  OK,
  // The label alone, without a level number, for both LevelNumber and LevelNoIN.
  Level,
  BestTime,
  // Shared by YourTime on the level map and TimeLC in a level; like BestTime it holds no time.
  YourTime,
  Awards,
  // Works as a heading for an amount, so many translations are plural (PIÈCES, MÜNZEN). It doesn't
  // suit a sentence about a single coin.
  Coin,
  Bonus,
  Success,
  Pause,
  // Shared by HomeP, HomeE and HomeCP. German and Italian say "menu" here, so the text must lead
  // to a menu to stay true.
  Home,
  // Shared by four slots in a level: RetryP, RetryLC, RetryE and RetryCP.
  Retry,
  // German shows WEITER for this word and for Next, so two buttons can't be told apart by their
  // text.
  Resume,
  LevelComplete,
  // The Chinese text says "next level", so this word doesn't fit a button that leads to anything
  // else.
  Next,
  // The factor 3 is part of every text, so another multiplier means editing the whole row. Chinese
  // and Japanese write it with their own word for "times" instead of an X.
  XCoins,
  Exploded,
  CheckPoint,
  Free,
  HeadLight,
  // NightMode and DayMode are separate slots, not one composed text: SlotText is given no day or
  // night state, so it can't choose between them.
  NightMode,
  DayMode,
  // The last word with a row in wordTable, number 48. It is a whole sentence with no line break in
  // any language, so its widget has to cope with the length.
  FlashText,
  // A new fixed word goes above this one, because this enumerator's number marks where wordTable
  // ends.
  LanguageName,  // the language's own name
  QualityLabel,  // by the stored "Quality"
  GiftSentence,  // with the stored "GiftPrice"
};
// The enumerators count from 0, so the number of LanguageName, 49, equals the number of words
// before it. A fixed word placed after LanguageName would not be counted, and WordText would
// return an empty text for it.
inline constexpr int kFixedWordCount = static_cast<int>(Word::LanguageName);

// Every slot: its name (the localiser's field), its panel and its word. Used to declare the enum,
// the names and the localiser's field map from one list. The last seven are labels of the driving
// scene's results, end-of-trial and checkpoint panels that show a word of the table without a
// slot of their own in the game's first list; they have one here so that they follow the
// language like the rest.
#define SW_LOCALISATION_SLOTS(X)                \
  X(WatchVideo, Garage, WatchVideo)             \
  X(GiftReady, Garage, GiftReady)               \
  X(GiftGetIn, Garage, GetIn)                   \
  X(Camera, Garage, Camera)                     \
  X(BackFromCam, Garage, BackFromCam)           \
  X(PlayCS, Garage, Play)                       \
  X(Buy, Garage, Buy)                           \
  X(TryIt, Garage, TryIt)                       \
  X(PlsBuyFirst, Garage, PlsBuyFirst)           \
  X(BuyColorToPlay1, Garage, BuyColorToPlay)    \
  X(BuyColorToPlay2, Garage, BuyColorToPlay)    \
  X(BuyColorToPlay3, Garage, BuyColorToPlay)    \
  X(Selected1, Garage, Selected)                \
  X(Selected2, Garage, Selected)                \
  X(Selected3, Garage, Selected)                \
  X(SelectCarType, Garage, SelectCarType)       \
  X(WatchVideoEarned, Garage, WatchVideoEarned) \
  X(OpenGiftBox, Garage, OpenGiftBox)           \
  X(YouHaveEarnedGift, Garage, GiftSentence)    \
  X(MoreGifts, Garage, MoreGifts)               \
  X(NoThanks, Garage, NoThanks)                 \
  X(NoThanks2, Garage, NoThanks)                \
  X(LikedCar, Garage, LikedCar)                 \
  X(TrialTip, Garage, TrialTip)                 \
  X(Settings, SettingsPanel, Settings)          \
  X(Volume, SettingsPanel, Volume)              \
  X(Languages, SettingsPanel, Languages)        \
  X(Quality, SettingsPanel, Quality)            \
  X(English, SettingsPanel, LanguageName)       \
  X(High, SettingsPanel, QualityLabel)          \
  X(OutControllers, SettingsPanel, Controllers) \
  X(InControllers, SettingsPanel, Controllers)  \
  X(OutStearingType, SettingsPanel, SteeringA)  \
  X(InStreaingTypeA, SettingsPanel, SteeringA)  \
  X(InStreaingTypeB, SettingsPanel, SteeringB)  \
  X(InStreaingTypeC, SettingsPanel, SteeringC)  \
  X(InStreaingTypeD, SettingsPanel, SteeringD)  \
  X(OK, SettingsPanel, OK)                      \
  X(LevelNumber, LevelMap, Level)               \
  X(BestTime, LevelMap, BestTime)               \
  X(YourTime, LevelMap, YourTime)               \
  X(Awards, LevelMap, Awards)                   \
  X(Coin, LevelMap, Coin)                       \
  X(Bonus, LevelMap, Bonus)                     \
  X(Success, LevelMap, Success)                 \
  X(PlayLS, LevelMap, Play)                     \
  X(LevelNoIN, InLevel, Level)                  \
  X(Pause, InLevel, Pause)                      \
  X(HomeP, InLevel, Home)                       \
  X(HomeE, InLevel, Home)                       \
  X(SettingsP, InLevel, Settings)               \
  X(SettingsLC, InLevel, Settings)              \
  X(SettingsE, InLevel, Settings)               \
  X(RetryP, InLevel, Retry)                     \
  X(RetryLC, InLevel, Retry)                    \
  X(RetryE, InLevel, Retry)                     \
  X(RetryCP, InLevel, Retry)                    \
  X(ResumeP, InLevel, Resume)                   \
  X(LevelComplete, InLevel, LevelComplete)      \
  X(NextLC, InLevel, Next)                      \
  X(XcoinsLC, InLevel, XCoins)                  \
  X(Exploded, InLevel, Exploded)                \
  X(CheckPoint, InLevel, CheckPoint)            \
  X(FreeCP, InLevel, Free)                      \
  X(HeadLight, InLevel, HeadLight)              \
  X(NightMode, InLevel, NightMode)              \
  X(DayMode, InLevel, DayMode)                  \
  X(FlashText, InLevel, FlashText)              \
  X(LikedCar2, InLevel, LikedCar)               \
  X(Buy2, InLevel, Buy)                         \
  X(TimeLC, InLevel, YourTime)                  \
  X(CoinLC, InLevel, Coin)                      \
  X(BonusLC, InLevel, Bonus)                    \
  X(PlayLC, InLevel, Play)                      \
  X(NoThanksLC, InLevel, NoThanks)              \
  X(OkLC, InLevel, OK)                          \
  X(HomeCP, InLevel, Home)

// Numbered from 0 in the order of the list: WatchVideo is 0, High is 29, HomeCP is 76. The number
// is the slot's index in slotTable, so inserting a slot shifts the later ones, and a slot's number
// is not something to store.
enum class Slot : uint8_t {
// Takes the name and drops the scope and the word; slotTable expands the same list with all three.
#define SW_SLOT_ENUM(name, scope, word) name,
  SW_LOCALISATION_SLOTS(SW_SLOT_ENUM)
#undef SW_SLOT_ENUM
};

// What a slot is, apart from its text: the text is reached through the word and a language.
struct SlotInfo {
  // Made from the enumerator's spelling, so renaming a slot renames this too. It views a string
  // literal, which lives as long as the program.
  std::string_view name;
  // Not consulted by the lookups below: SlotText returns a text for a slot whatever scene is open.
  SlotScope scope;
  // Several slots may hold the same word, but a slot has exactly one.
  Word word;
};

// The array's length is deduced from the list, so a slot added there needs no count changed. Slot
// comes from the same list, which keeps entry and enumerator at the same index without a check
// like the one wordTable needs.
inline constexpr std::array slotTable{
#define SW_SLOT_INFO(name, scope, word) SlotInfo{#name, SlotScope::scope, Word::word},
    SW_LOCALISATION_SLOTS(SW_SLOT_INFO)
#undef SW_SLOT_INFO
};
// Also one more than the last slot's number, so a loop over the slots runs from 0 up to but not
// including it: 0 to 76 with the present list.
inline constexpr int kSlotCount = static_cast<int>(slotTable.size());

// There is no range check, so a number cast to Slot must lie within 0 to kSlotCount - 1. The
// reference is to static data and stays valid.
constexpr const SlotInfo& GetSlotInfo(Slot slot) { return slotTable[static_cast<size_t>(slot)]; }

using LanguageTexts = std::array<std::string_view, kLanguageCount>;  // languages 1..15 at 0..14

// One word in all the languages.
struct WordRow {
  // WordText finds a row by position and doesn't read this; it is here so that
  // SlotsAndWordsInOrder can compare the row with its position.
  Word word;
  // Position is the language's number less one, so German, language 6, is at 5.
  LanguageTexts texts;
};

// Languages in order: EN, AR, BN, ZH, FR, DE, HI, ID, IT, JA, PT, RU, TR, UR, VI.
inline constexpr std::array<WordRow, kFixedWordCount> wordTable{{
    {Word::WatchVideo,
     {"WATCH VIDEO\nEARN COINS", "شاهد الفيديو\nواربح العملات", "ভিডিও দেখুন\nকয়েন জিতুন", "观看视频\n赚取金币",
      "VOIR LA VIDÉO\nGAGNER DES PIÈCES", "VIDEO ANSEHEN\nMÜNZEN VERDIENEN", "वीडियो देखें\nसिक्के कमाएँ",
      "TONTON VIDEO\nDAPATKAN KOIN", "GUARDA IL VIDEO\nGUADAGNA MONETE", "動画を見て\nコインを獲得",
      "ASSISTA AO VÍDEO\nGANHE MOEDAS", "СМОТРИ ВИДЕО\nПОЛУЧАЙ МОНЕТЫ", "VİDEO İZLE\nPARA KAZAN",
      "ویڈیو دیکھیں\nسکے کمائیں", "XEM VIDEO\nKIẾM COIN"}},
    {Word::GiftReady,
     {"GIFT READY", "الهدية جاهزة", "উপহার প্রস্তুত", "礼物已就绪", "CADEAU PRÊT", "GESCHENK BEREIT",
      "उपहार तैयार", "HADIAH SIAP", "REGALO PRONTO", "ギフト準備完了", "PRESENTE PRONTO", "ПОДАРОК ГОТОВ",
      "HEDİYE HAZIR", "تحفہ تیار ہے", "QUÀ ĐÃ SẴN SÀNG"}},
    {Word::GetIn,
     {"GET IN", "متاح خلال", "বাকি সময়", "领取倒计时", "DISPONIBLE DANS", "VERFÜGBAR IN", "बाकी समय",
      "TERSEDIA DALAM", "DISPONIBILE TRA", "受け取りまで", "DISPONÍVEL EM", "ДОСТУПНО ЧЕРЕЗ", "KALAN SÜRE",
      "باقی وقت", "NHẬN SAU"}},
    {Word::Camera,
     {"CAMERA", "الكاميرا", "ক্যামেরা", "相机", "CAMÉRA", "KAMERA", "कैमरा", "KAMERA", "TELECAMERA", "カメラ",
      "CÂMERA", "КАМЕРА", "KAMERA", "کیمرہ", "CAMERA"}},
    {Word::BackFromCam,
     {"BACK FROM\nCAM VIEW", "الخروج من\nعرض الكاميرا", "ক্যামেরা ভিউ\nথেকে ফিরুন", "退出\n相机视角",
      "QUITTER\nLA VUE CAMÉRA", "KAMERAANSICHT\nVERLASSEN", "कैमरा व्यू से\nवापस जाएँ",
      "KEMBALI DARI\nTAMPILAN KAMERA", "ESCI DALLA\nVISTA CAMERA", "カメラビュー\nから戻る",
      "SAIR DA\nVISTA DA CÂMERA", "ВЫЙТИ ИЗ\nРЕЖИМА КАМЕРЫ", "KAMERA GÖRÜNÜMÜNDEN\nÇIK",
      "کیمرہ ویو سے\nواپس جائیں", "THOÁT\nGÓC NHÌN CAMERA"}},
    {Word::Play,
     {"PLAY", "العب", "খেলুন", "开始", "JOUER", "SPIELEN", "खेलें", "MAIN", "GIOCA", "プレイ", "JOGAR", "ИГРАТЬ",
      "OYNA", "کھیلیں", "CHƠI"}},
    {Word::Buy,
     {"BUY", "شراء", "কিনুন", "购买", "ACHETER", "KAUFEN", "खरीदें", "BELI", "COMPRA", "購入", "COMPRAR",
      "КУПИТЬ", "SATIN AL", "خریدیں", "MUA"}},
    {Word::TryIt,
     {"TRY IT", "جرّبها", "চালিয়ে দেখুন", "试用", "ESSAYER", "TESTEN", "आज़माएँ", "COBA", "PROVALA", "試す",
      "EXPERIMENTAR", "ПОПРОБОВАТЬ", "DENE", "آزمائیں", "DÙNG THỬ"}},
    {Word::PlsBuyFirst,
     {"PLEASE BUY CAR FIRST", "يرجى شراء السيارة أولاً", "আগে গাড়িটি কিনুন", "请先购买车辆",
      "VEUILLEZ D'ABORD ACHETER LA VOITURE", "BITTE ZUERST DAS AUTO KAUFEN", "कृपया पहले कार खरीदें",
      "BELI MOBIL INI DULU", "ACQUISTA PRIMA L'AUTO", "先に車を購入してください", "COMPRE O CARRO PRIMEIRO",
      "СНАЧАЛА КУПИТЕ МАШИНУ", "LÜTFEN ÖNCE ARABAYI SATIN AL", "براہ کرم پہلے گاڑی خریدیں",
      "VUI LÒNG MUA XE TRƯỚC"}},
    {Word::BuyColorToPlay,
     {"BUY COLOR\nTO PLAY", "اشترِ اللون\nلتلعب", "খেলতে রংটি\nকিনুন", "购买颜色\n即可游戏",
      "ACHETEZ LA COULEUR\nPOUR JOUER", "FARBE KAUFEN\nZUM SPIELEN", "खेलने के लिए\nरंग खरीदें",
      "BELI WARNA\nUNTUK BERMAIN", "COMPRA IL COLORE\nPER GIOCARE", "色を購入して\nプレイ",
      "COMPRE A COR\nPARA JOGAR", "КУПИТЕ ЦВЕТ,\nЧТОБЫ ИГРАТЬ", "OYNAMAK İÇİN\nRENGİ SATIN AL",
      "کھیلنے کے لیے\nرنگ خریدیں", "MUA MÀU\nĐỂ CHƠI"}},
    {Word::Selected,
     {"SELECTED", "تم الاختيار", "নির্বাচিত", "已选择", "SÉLECTIONNÉ", "AUSGEWÄHLT", "चयनित", "TERPILIH",
      "SELEZIONATO", "選択中", "SELECIONADO", "ВЫБРАНО", "SEÇİLDİ", "منتخب", "ĐÃ CHỌN"}},
    {Word::SelectCarType,
     {"SELECT\nCAR TYPE", "اختر\nنوع السيارة", "গাড়ির ধরন\nবেছে নিন", "选择\n车辆类型",
      "CHOISIR\nLE TYPE DE VOITURE", "AUTOTYP\nWÄHLEN", "कार का प्रकार\nचुनें", "PILIH\nJENIS MOBIL",
      "SCEGLI\nIL TIPO DI AUTO", "車種を\n選択", "ESCOLHA O\nTIPO DE CARRO", "ВЫБЕРИТЕ\nТИП МАШИНЫ",
      "ARABA TÜRÜNÜ\nSEÇ", "گاڑی کی قسم\nمنتخب کریں", "CHỌN\nLOẠI XE"}},
    {Word::WatchVideoEarned,
     {"YOU HAVE EARNED 150 COINS", "لقد ربحت 150 عملة معدنية", "আপনি 150 কয়েন উপার্জন করেছেন",
      "您已赚取 150 枚硬币", "VOUS AVEZ GAGNÉ 150 PIÈCES", "SIE HABEN 150 MÜNZEN VERDIENT",
      "आपने 150 सिक्के कमाए", "ANDA TELAH MENGHASILKAN 150 KOIN", "HAI GUADAGNATO 150 MONETE",
      "150 コインを獲得しました", "VOCÊ GANHOU 150 MOEDAS", "ВЫ ЗАРАБОТАЛИ 150 МОНЕТ", "150 PARA KAZANDIN",
      "آپ نے 150 سکے حاصل کیے ہیں", "BẠN ĐÃ KIẾM ĐƯỢC 150 COIN"}},
    {Word::OpenGiftBox,
     {"OPEN GIFT COINS", "افتح هدية العملات", "উপহারের কয়েন খুলুন", "打开金币礼物", "OUVRIR LE CADEAU",
      "MÜNZGESCHENK ÖFFNEN", "उपहार के सिक्के खोलें", "BUKA HADIAH KOIN", "APRI IL REGALO", "コインギフトを開ける",
      "ABRIR PRESENTE DE MOEDAS", "ОТКРОЙТЕ ПОДАРОК", "HEDİYEYİ AÇ", "تحفے کے سکے کھولیں", "MỞ QUÀ COIN"}},
    {Word::MoreGifts,
     {"MORE GIFTS", "المزيد من الهدايا", "আরও উপহার", "更多礼物", "PLUS DE CADEAUX", "MEHR GESCHENKE",
      "और उपहार", "HADIAH LAINNYA", "ALTRI REGALI", "さらにギフト", "MAIS PRESENTES", "ЕЩЁ ПОДАРКИ",
      "DAHA FAZLA HEDİYE", "مزید تحائف", "THÊM QUÀ"}},
    {Word::NoThanks,
     {"NO THANKS", "لا، شكراً", "না, ধন্যবাদ", "不用了", "NON MERCI", "NEIN DANKE", "नहीं, धन्यवाद",
      "TIDAK, TERIMA KASIH", "NO GRAZIE", "結構です", "NÃO, OBRIGADO", "НЕТ, СПАСИБО", "HAYIR, TEŞEKKÜRLER",
      "نہیں، شکریہ", "KHÔNG, CẢM ƠN"}},
    {Word::LikedCar,
     {"LIKED THE NEW CAR?", "هل أعجبتك السيارة الجديدة؟", "নতুন গাড়িটি পছন্দ হয়েছে?", "喜欢这辆新车吗？",
      "LA NOUVELLE VOITURE VOUS PLAÎT ?", "GEFÄLLT DIR DAS NEUE AUTO?", "नई कार पसंद आई?",
      "SUKA MOBIL BARUNYA?", "TI PIACE LA NUOVA AUTO?", "新しい車は気に入りましたか？",
      "GOSTOU DO CARRO NOVO?", "ПОНРАВИЛАСЬ НОВАЯ МАШИНА?", "YENİ ARABAYI BEĞENDİN Mİ?", "نئی گاڑی پسند آئی؟",
      "BẠN THÍCH XE MỚI CHỨ?"}},
    {Word::TrialTip,
     {"YOUR TRIAL CAR IS FOR ONLY ONE LEVEL.", "سيارتك التجريبية لمرحلة واحدة فقط.",
      "আপনার ট্রায়াল গাড়িটি শুধু এক লেভেলের জন্য।", "试用车辆仅限一个关卡。",
      "VOTRE VOITURE D'ESSAI EST VALABLE POUR UN SEUL NIVEAU.", "DEIN TESTAUTO GILT NUR FÜR EIN LEVEL.",
      "आपकी ट्रायल कार केवल एक लेवल के लिए है।", "MOBIL UJI COBA ANDA HANYA UNTUK SATU LEVEL.",
      "LA TUA AUTO DI PROVA VALE PER UN SOLO LIVELLO.", "試乗車は1レベルのみ使用できます。",
      "SEU CARRO DE TESTE É SÓ PARA UM NÍVEL.", "ПРОБНАЯ МАШИНА ТОЛЬКО НА ОДИН УРОВЕНЬ.",
      "DENEME ARABAN SADECE BİR BÖLÜM İÇİN.", "آپ کی آزمائشی گاڑی صرف ایک لیول کے لیے ہے۔",
      "XE DÙNG THỬ CHỈ DÙNG ĐƯỢC MỘT MÀN."}},
    {Word::Settings,
     {"SETTINGS", "الإعدادات", "সেটিংস", "设置", "PARAMÈTRES", "EINSTELLUNGEN", "सेटिंग्स", "PENGATURAN",
      "IMPOSTAZIONI", "設定", "CONFIGURAÇÕES", "НАСТРОЙКИ", "AYARLAR", "ترتیبات", "CÀI ĐẶT"}},
    {Word::Volume,
     {"VOLUME", "الصوت", "ভলিউম", "音量", "VOLUME", "LAUTSTÄRKE", "आवाज़", "VOLUME", "VOLUME", "音量",
      "VOLUME", "ГРОМКОСТЬ", "SES", "آواز", "ÂM LƯỢNG"}},
    {Word::Languages,
     {"LANGAUGES", "اللغات", "ভাষা", "语言", "LANGUES", "SPRACHEN", "भाषाएँ", "BAHASA", "LINGUE", "言語",
      "IDIOMAS", "ЯЗЫКИ", "DİLLER", "زبانیں", "NGÔN NGỮ"}},
    {Word::Quality,
     {"QUALITY", "الجودة", "মান", "画质", "QUALITÉ", "QUALITÄT", "गुणवत्ता", "KUALITAS", "QUALITÀ", "画質",
      "QUALIDADE", "КАЧЕСТВО", "KALİTE", "معیار", "CHẤT LƯỢNG"}},
    {Word::Controllers,
     {"CONTROLLERS", "التحكم", "কন্ট্রোল", "控制方式", "COMMANDES", "STEUERUNG", "कंट्रोल", "KONTROL", "COMANDI",
      "操作方法", "CONTROLES", "УПРАВЛЕНИЕ", "KONTROLLER", "کنٹرولز", "ĐIỀU KHIỂN"}},
    {Word::SteeringA,
     {"STEARING A", "التوجيه A", "স্টিয়ারিং A", "转向 A", "DIRECTION A", "LENKUNG A", "स्टीयरिंग A", "KEMUDI A",
      "STERZO A", "ステアリング A", "DIREÇÃO A", "РУЛЬ A", "DİREKSİYON A", "اسٹیئرنگ A", "TAY LÁI A"}},
    {Word::SteeringB,
     {"STEARING B", "التوجيه B", "স্টিয়ারিং B", "转向 B", "DIRECTION B", "LENKUNG B", "स्टीयरिंग B", "KEMUDI B",
      "STERZO B", "ステアリング B", "DIREÇÃO B", "РУЛЬ B", "DİREKSİYON B", "اسٹیئرنگ B", "TAY LÁI B"}},
    {Word::SteeringC,
     {"STEARING C", "التوجيه C", "স্টিয়ারিং C", "转向 C", "DIRECTION C", "LENKUNG C", "स्टीयरिंग C", "KEMUDI C",
      "STERZO C", "ステアリング C", "DIREÇÃO C", "РУЛЬ C", "DİREKSİYON C", "اسٹیئرنگ C", "TAY LÁI C"}},
    {Word::SteeringD,
     {"STEARING D", "التوجيه D", "স্টিয়ারিং D", "转向 D", "DIRECTION D", "LENKUNG D", "स्टीयरिंग D", "KEMUDI D",
      "STERZO D", "ステアリング D", "DIREÇÃO D", "РУЛЬ D", "DİREKSİYON D", "اسٹیئرنگ D", "TAY LÁI D"}},
    {Word::OK,
     {"OK", "موافق", "ঠিক আছে", "确定", "OK", "OK", "ठीक है", "OK", "OK", "OK", "OK", "ОК", "TAMAM", "ٹھیک ہے",
      "OK"}},
    {Word::Level,
     {"LEVEL", "المرحلة", "লেভেল", "关卡", "NIVEAU", "LEVEL", "लेवल", "LEVEL", "LIVELLO", "レベル", "NÍVEL",
      "УРОВЕНЬ", "BÖLÜM", "لیول", "MÀN"}},
    {Word::BestTime,
     {"BEST TIME", "أفضل وقت", "সেরা সময়", "最佳时间", "MEILLEUR TEMPS", "BESTZEIT", "सर्वश्रेष्ठ समय",
      "WAKTU TERBAIK", "TEMPO MIGLIORE", "ベストタイム", "MELHOR TEMPO", "ЛУЧШЕЕ ВРЕМЯ", "EN İYİ SÜRE",
      "بہترین وقت", "THỜI GIAN TỐT NHẤT"}},
    {Word::YourTime,
     {"YOUR TIME", "وقتك", "আপনার সময়", "你的时间", "VOTRE TEMPS", "DEINE ZEIT", "आपका समय", "WAKTU ANDA",
      "IL TUO TEMPO", "あなたのタイム", "SEU TEMPO", "ВАШЕ ВРЕМЯ", "SÜREN", "آپ کا وقت",
      "THỜI GIAN CỦA BẠN"}},
    {Word::Awards,
     {"AWARDS", "الجوائز", "পুরস্কার", "奖励", "RÉCOMPENSES", "BELOHNUNGEN", "इनाम", "PENGHARGAAN", "PREMI",
      "報酬", "PRÊMIOS", "НАГРАДЫ", "ÖDÜLLER", "انعامات", "PHẦN THƯỞNG"}},
    {Word::Coin,
     {"COIN", "العملات", "কয়েন", "金币", "PIÈCES", "MÜNZEN", "सिक्के", "KOIN", "MONETE", "コイン", "MOEDAS",
      "МОНЕТЫ", "PARA", "سکے", "COIN"}},
    {Word::Bonus,
     {"BONUS", "المكافأة", "বোনাস", "奖金", "BONUS", "BONUS", "बोनस", "BONUS", "BONUS", "ボーナス", "BÔNUS",
      "БОНУС", "BONUS", "بونس", "THƯỞNG"}},
    {Word::Success,
     {"SUCCESS", "النجاح", "সাফল্য", "成功", "RÉUSSITE", "ERFOLG", "सफलता", "SUKSES", "SUCCESSO", "成功",
      "SUCESSO", "УСПЕХ", "BAŞARI", "کامیابی", "THÀNH CÔNG"}},
    {Word::Pause,
     {"PAUSE", "إيقاف مؤقت", "বিরতি", "暂停", "PAUSE", "PAUSE", "रोकें", "JEDA", "PAUSA", "一時停止", "PAUSA",
      "ПАУЗА", "DURAKLAT", "وقفہ", "TẠM DỪNG"}},
    {Word::Home,
     {"HOME", "الرئيسية", "হোম", "主页", "ACCUEIL", "MENÜ", "होम", "BERANDA", "MENU", "ホーム", "INÍCIO",
      "ГЛАВНАЯ", "ANA MENÜ", "ہوم", "TRANG CHỦ"}},
    {Word::Retry,
     {"RETRY", "أعد المحاولة", "আবার চেষ্টা", "重试", "RÉESSAYER", "NOCHMAL", "फिर से", "ULANGI", "RIPROVA",
      "リトライ", "TENTAR DE NOVO", "ЗАНОВО", "TEKRAR DENE", "دوبارہ کوشش", "CHƠI LẠI"}},
    {Word::Resume,
     {"RESUME", "استئناف", "চালিয়ে যান", "继续", "REPRENDRE", "WEITER", "जारी रखें", "LANJUTKAN", "RIPRENDI",
      "再開", "CONTINUAR", "ПРОДОЛЖИТЬ", "DEVAM ET", "جاری رکھیں", "TIẾP TỤC"}},
    {Word::LevelComplete,
     {"LEVEL COMPLETE", "اكتملت المرحلة", "লেভেল সম্পূর্ণ", "关卡完成", "NIVEAU TERMINÉ", "LEVEL GESCHAFFT",
      "लेवल पूरा", "LEVEL SELESAI", "LIVELLO COMPLETATO", "レベルクリア", "NÍVEL CONCLUÍDO", "УРОВЕНЬ ПРОЙДЕН",
      "BÖLÜM TAMAMLANDI", "لیول مکمل", "HOÀN THÀNH MÀN"}},
    {Word::Next,
     {"NEXT", "التالي", "পরবর্তী", "下一关", "SUIVANT", "WEITER", "अगला", "BERIKUTNYA", "AVANTI", "次へ",
      "PRÓXIMO", "ДАЛЕЕ", "SONRAKİ", "اگلا", "TIẾP THEO"}},
    {Word::XCoins,
     {"3X\nCOINS", "3X\nعملات", "3X\nকয়েন", "3倍\n金币", "3X\nPIÈCES", "3X\nMÜNZEN", "3X\nसिक्के", "3X\nKOIN",
      "3X\nMONETE", "3倍\nコイン", "3X\nMOEDAS", "3X\nМОНЕТ", "3X\nPARA", "3X\nسکے", "3X\nCOIN"}},
    {Word::Exploded,
     {"EXPLODED", "انفجرت", "বিস্ফোরিত", "爆炸了", "EXPLOSÉ", "EXPLODIERT", "विस्फोट", "MELEDAK", "ESPLOSO",
      "爆発", "EXPLODIU", "ВЗОРВАН", "PATLADI", "دھماکہ", "PHÁT NỔ"}},
    {Word::CheckPoint,
     {"CHECK POINT", "نقطة التفتيش", "চেকপয়েন্ট", "检查点", "POINT DE CONTRÔLE", "CHECKPOINT", "चेकपॉइंट",
      "CHECKPOINT", "CHECKPOINT", "チェックポイント", "CHECKPOINT", "КОНТРОЛЬНАЯ ТОЧКА", "KONTROL NOKTASI",
      "چیک پوائنٹ", "ĐIỂM LƯU"}},
    {Word::Free,
     {"FREE", "مجاناً", "ফ্রি", "免费", "GRATUIT", "GRATIS", "मुफ़्त", "GRATIS", "GRATIS", "無料", "GRÁTIS",
      "БЕСПЛАТНО", "ÜCRETSİZ", "مفت", "MIỄN PHÍ"}},
    {Word::HeadLight,
     {"HEAD LIGHT", "المصابيح الأمامية", "হেডলাইট", "车头灯", "PHARES", "SCHEINWERFER", "हेडलाइट",
      "LAMPU DEPAN", "FARI", "ヘッドライト", "FARÓIS", "ФАРЫ", "FARLAR", "ہیڈ لائٹ", "ĐÈN PHA"}},
    {Word::NightMode,
     {"NIGHT MODE", "الوضع الليلي", "রাতের মোড", "夜间模式", "MODE NUIT", "NACHTMODUS", "रात मोड",
      "MODE MALAM", "MODALITÀ NOTTE", "夜モード", "MODO NOITE", "НОЧНОЙ РЕЖИМ", "GECE MODU", "رات کا موڈ",
      "CHẾ ĐỘ ĐÊM"}},
    {Word::DayMode,
     {"DAY MODE", "الوضع النهاري", "দিনের মোড", "日间模式", "MODE JOUR", "TAGMODUS", "दिन मोड", "MODE SIANG",
      "MODALITÀ GIORNO", "昼モード", "MODO DIA", "ДНЕВНОЙ РЕЖИМ", "GÜNDÜZ MODU", "دن کا موڈ", "CHẾ ĐỘ NGÀY"}},
    {Word::FlashText,
     {"PLEASE TURN ON THE HEADLIGHTS FOR CLEAR VIEW", "يرجى تشغيل المصابيح الأمامية لرؤية أوضح",
      "পরিষ্কার দেখতে হেডলাইট চালু করুন", "请打开车头灯以看清道路", "ALLUMEZ LES PHARES POUR MIEUX VOIR",
      "BITTE SCHALTE DIE SCHEINWERFER FÜR KLARE SICHT EIN", "साफ़ देखने के लिए कृपया हेडलाइट चालू करें",
      "NYALAKAN LAMPU DEPAN AGAR PANDANGAN JELAS", "ACCENDI I FARI PER VEDERE MEGLIO",
      "視界をよくするためにヘッドライトをつけてください", "LIGUE OS FARÓIS PARA VER MELHOR",
      "ВКЛЮЧИТЕ ФАРЫ ДЛЯ ЛУЧШЕЙ ВИДИМОСТИ", "NET GÖRÜŞ İÇİN LÜTFEN FARLARI AÇ",
      "صاف دیکھنے کے لیے براہ کرم ہیڈ لائٹس آن کریں", "HÃY BẬT ĐÈN PHA ĐỂ NHÌN RÕ HƠN"}},
}};

// Each language's own name, as its selector shows it (spellings kept as the players know them).
inline constexpr LanguageTexts languageNames{"ENGLISH",    "عربى",    "বাংলা",     "中文",     "FRENCH",
                                             "DEUTSCHE",   "हींदी",    "INDONESIA", "ITALIANO", "日本語",
                                             "PORTUGUESE", "русский", "Türk",      "اردو",     "Tiếng Việt"};

// The quality labels for "Quality" 1, 2 and 3.
inline constexpr std::array<std::array<std::string_view, 3>, kLanguageCount> qualityLabels{{
    {"LOW", "MEDIUM", "HIGH"},
    {"منخفض", "متوسط", "عالي"},
    {"কম", "মধ্যম", "উচ্চ"},
    {"低", "介质", "高"},
    {"FAIBLE", "MOYEN", "HAUTE"},
    {"NIEDRING", "MITTLE", "HOCH"},
    {"कम", "मध्यम", "उच्च"},
    {"RENDAH", "MEDIUM", "TINGGI"},
    {"BASSA", "MEDIA", "ALTO"},
    {"低い", "中", "高い"},
    {"baixa", "Média", "ALTA"},
    {"низкий", "средний", "высокая"},
    {"düşük", "Orta", "yüksek"},
    {"کم", "اونچا", "ہائی"},
    {"Thấp", "Trung bình", "cao"},
}};

// The gift sentence is `before` + the coins in decimal + `after`, joined as they stand: some
// languages put the number first, some keep two spaces round it.
struct GiftPieces {
  // Carries its own trailing space where the language wants one, because GiftSentence adds none.
  std::string_view before;
  // Begins with its own space for the same reason; trimming it would run the word into the number.
  std::string_view after;
};
// Rows are in language order with nothing in them to say which is which. For language 6 and 250
// coins, row 5 gives "Sie haben " + "250" + " Münzen verdient".
inline constexpr std::array<GiftPieces, kLanguageCount> giftPieces{{
    {"YOU HAVE EARNED ", " COINS"},
    {"لقد ربحت ", " عملة معدنية"},
    {"আপনি ", " কয়েন উপার্জন করেছেন"},
    {"您已赚取 ", " 枚硬币"},
    {"VOUS AVEZ GAGNÉ  ", "  PIÈCES"},
    {"Sie haben ", " Münzen verdient"},
    {"आपने ", " कौडीयों की खरीद की"},
    {"ANDA TELAH MENGHASILKAN ", " KOIN"},
    {"HAI GUADAGNATO ", " MONETE"},
    {"", " コインを獲得しました"},
    {"VOCÊ GANHOU ", " MOEDAS"},
    {"ВЫ ЗАРАБОТАЛИ  ", "  МОНЕТ"},
    {" ", " PARA KAZANDI"},
    {"آپ نے  ", "  سکے حاصل کیے ہیں"},
    {"BẠN ĐÃ KIẾM  ", "  COIN"},
}};

namespace localisation_detail {
// Compares each row's word with the row's position. Swapping the rows of Play and Buy would put
// word 6 at index 5 and give false. A missing last row is caught as well: it would be filled with
// zeros and so claim to be word 0. Only wordTable is examined here; slotTable gets its order from
// the macro.
constexpr bool SlotsAndWordsInOrder() {
  for (int i = 0; i < kFixedWordCount; ++i)
    if (static_cast<int>(wordTable[static_cast<size_t>(i)].word) != i) return false;
  return true;
}
// An array given too few initialisers still compiles, its remaining texts empty. A row with
// fourteen texts, or one where a lost comma joined two literals, therefore ends in an empty text
// and gives false. Texts in the wrong order are not noticed, nor are the other per-language tables
// looked at.
constexpr bool EveryTextFilled() {
  for (const WordRow& row : wordTable)
    for (std::string_view text : row.texts)
      if (text.empty()) return false;
  return true;
}
}  // namespace localisation_detail
// Checked while compiling, so a row out of place stops the build instead of showing another word's
// text in the game.
static_assert(localisation_detail::SlotsAndWordsInOrder(), "wordTable rows must follow the Word enum");
// Also a build-time check. A language for which no translation exists yet still needs some text in
// every row.
static_assert(localisation_detail::EveryTextFilled(), "every word needs a text in every language");

// The language a stored "Langauge" value shows: 1-14 themselves, anything else (0 included) 15.
constexpr int LanguageOfStored(int stored) { return stored >= 1 && stored <= 14 ? stored : 15; }

// Turns a language into an array position that is within range for any input: 1 gives 0, 14 gives
// 13, and 15, 0, -3 and 99 all give 14. The per-language lookups below go through it, so none of
// them needs a range check of its own.
constexpr size_t LanguageIndex(int language) { return static_cast<size_t>(LanguageOfStored(language) - 1); }

// Depends on the language asked for, not on the one in use, which lets the language screen label
// its buttons 1 to 15 each in its own language.
constexpr std::string_view LanguageName(int language) { return languageNames[LanguageIndex(language)]; }

// "Quality" 1 and 2 have their own labels; any other value shows the third.
constexpr std::string_view QualityLabel(int language, int quality) {
  // Maps 1 to 0, 2 to 1 and the rest, 0 and negative numbers included, to 2, so the index stays
  // inside the three labels.
  const size_t index = quality == 1 ? 0 : quality == 2 ? 1 : 2;
  // For example, language 6 with quality 0 reads row 5, entry 2: "HOCH".
  return qualityLabels[LanguageIndex(language)][index];
}

// Gives the two halves without joining them, which keeps it constexpr; GiftSentence does the
// joining.
constexpr const GiftPieces& GiftSentencePieces(int language) { return giftPieces[LanguageIndex(language)]; }

// A word in a language; the composed words (quality label, gift sentence) read empty here.
constexpr std::string_view WordText(int language, Word word) {
  // Has to come before the range test: LanguageName's number equals kFixedWordCount, so the next
  // line would return an empty text for it.
  if (word == Word::LanguageName) return LanguageName(language);
  // Stops QualityLabel and GiftSentence, numbers 50 and 51, from indexing past wordTable's last
  // row, 48. They need a quality or a price, which this function is not given.
  if (static_cast<int>(word) >= kFixedWordCount) return {};
  // Word::Play in language 5 is row 5, text 4: "JOUER". The view is of a string literal, so
  // callers may keep it.
  return wordTable[static_cast<size_t>(word)].texts[LanguageIndex(language)];
}

// A slot's fixed text (not called Text: that is the widget); empty for `High` and
// `YouHaveEarnedGift`, which are composed (below).
constexpr std::string_view FixedText(int language, Slot slot) {
  // Two steps, slot to word and word to text: PlayLS and PlayLC both lead to Word::Play and so
  // return the same text. A caller that may meet a composed slot should use SlotText, which falls
  // back to this for the others.
  return WordText(language, GetSlotInfo(slot).word);
}

// Languages outside 1-14 read as 15 throughout, like the stored value.
std::string GiftSentence(int language, int giftPrice);

// What the slot shows, composed slots included.
std::string SlotText(int language, Slot slot, int quality, int giftPrice);

}  // namespace sw
