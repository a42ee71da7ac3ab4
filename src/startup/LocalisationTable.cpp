/*
 * Builds the texts that need a number as well as a language: SlotText switches on the slot's word,
 * joins the gift sentence here and leaves the rest to the header's lookups.
 */
#include "startup/LocalisationTable.h"

namespace sw {

std::string GiftSentence(int language, int giftPrice) {
  const GiftPieces& pieces = GiftSentencePieces(language);
  std::string sentence(pieces.before);
  sentence += std::to_string(giftPrice);
  sentence += pieces.after;
  return sentence;
}

std::string SlotText(int language, Slot slot, int quality, int giftPrice) {
  switch (GetSlotInfo(slot).word) {
    case Word::QualityLabel:
      return std::string(QualityLabel(language, quality));
    case Word::GiftSentence:
      return GiftSentence(language, giftPrice);
    // Language names come this way too, through WordText.
    default:
      return std::string(FixedText(language, slot));
  }
}

}  // namespace sw
