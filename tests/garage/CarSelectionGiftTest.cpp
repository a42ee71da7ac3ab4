// The gift box and its five-hour wait, a ready time that cannot be trusted, the coin video, and
// the trial video with the trial's end at the next garage start.
#include <gtest/gtest.h>

#include <string>

#include "garage/GarageFixture.h"

namespace sw {
namespace {

using test::At;
using test::GarageFixture;

// Days appear only when there are any, and the fraction only when it is not zero, then with seven
// digits, because a second is ten million ticks: 8,765,432 left over prints as .8765432 and 5 as
// .0000005. The sign covers the whole text. INT64_MIN has no positive counterpart in 64 bits, so
// its text cannot be made by simply negating the count.
TEST(CarSelectionGiftTest, TimeSpansReadLikeTheCountdown) {
  const int64_t s = LocalDateTime::kTicksPerSecond;
  const struct {
    int64_t ticks;
    const char* text;
  } cases[] = {
      {0, "00:00:00"},
      {(4 * 3600 + 59 * 60 + 59) * s + 8'765'432, "04:59:59.8765432"},
      {(26 * 3600) * s, "1.02:00:00"},
      {-s, "-00:00:01"},
      {60 * s, "00:01:00"},
      {-(3 * 86'400 * s + 5), "-3.00:00:00.0000005"},
      {INT64_MIN, "-10675199.02:48:05.4775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(CarSelection::TimeSpanText(c.ticks), c.text) << c.ticks;
}

// Follows one box from opening through the wait to a second payout. Condition 1 with UpDateRun 2
// is the waiting state, and 0 with 1 is the ready state; the shown box, the timer and the button's
// enabled flag must agree with them.
TEST(CarSelectionGiftTest, TheGiftPaysOnceThenWaitsFiveHours) {
  GarageFixture g;
  g.e->clock().Fix(At(17, 20, 30));
  const int32_t gift = g.store().GetInt(keys::GiftPrice);
  EXPECT_GE(gift, 50);
  EXPECT_LE(gift, 1999);
  ASSERT_TRUE(g.Click("Gift"));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->CloseBox));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->OpenBox));
  ASSERT_TRUE(g.Call("GiftBoxBtn", std::string("ClickOnGift")));
  SaveStore& s = g.store();
  EXPECT_EQ(s.GetInt(keys::totalCoins), 1000 + gift);
  EXPECT_EQ(g.cs->TotalCoins->text, std::to_string(1000 + gift));
  // 20:30 plus five hours passes midnight, so the ready time falls on the 18th at 01:30, written
  // with its offset.
  EXPECT_EQ(s.GetString(keys::Tom), "2024-05-18T01:30:00.0000000+02:00");
  EXPECT_EQ(s.GetInt(keys::FreeCoinsDate), 25);
  EXPECT_EQ(s.GetInt(keys::Condition), 1);
  EXPECT_EQ(s.GetInt(keys::UpDateRun), 2);
  EXPECT_TRUE(GarageFixture::Shown(g.cs->OpenBox));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->Timmer));
  EXPECT_FALSE(g.cs->GiftButton->GetComponent<Button>()->enabled());
  EXPECT_FALSE(g.cs->GiftButton->GetComponent<Animator>()->enabled());
  g.Frames(2);
  // The clock runs on from the fixed time, so two frames later the text has dropped below five
  // hours and carries a fraction; the first eight characters leave that out.
  EXPECT_EQ(g.cs->Timmer->text.substr(0, 8), "04:59:59");
  // Twice without a video pays once.
  ASSERT_TRUE(g.Call("GiftBoxBtn", std::string("ClickOnGift")));
  EXPECT_EQ(s.GetInt(keys::totalCoins), 1000 + gift);
  // The offer of a second gift comes before the button that refuses it, which is still hidden here
  // and shows within the next 2.6 seconds.
  g.Seconds(1.6);
  EXPECT_FALSE(GarageFixture::Shown(g.cs->TextOfWonCoins));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->MoreGiftBtn));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->NoThanksBtn));
  g.Seconds(2.6);
  EXPECT_TRUE(GarageFixture::Shown(g.cs->NoThanksBtn));
  // "MoreGift" with a video re-arms the box: it pays the same gift again.
  ASSERT_TRUE(g.Call("GiftBoxBtn", std::string("MoreGift")));
  EXPECT_EQ(s.GetInt(keys::Condition), 0);
  EXPECT_EQ(s.GetInt(keys::UpDateRun), 1);
  EXPECT_TRUE(GarageFixture::Shown(g.cs->CloseBox));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->Timmer));
  EXPECT_TRUE(g.cs->GiftButton->GetComponent<Button>()->enabled());
  ASSERT_TRUE(g.Call("GiftBoxBtn", std::string("ClickOnGift")));
  EXPECT_EQ(s.GetInt(keys::totalCoins), 1000 + 2 * gift);
  ASSERT_TRUE(g.Call("GiftBoxBtn", std::string("NoThanks")));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->GiftText));
}

// The box opened at 20:30 is ready at 01:30. One minute earlier it still waits with "00:01:00"
// left, and at exactly 01:30 it is ready, so the end of the wait is inclusive.
TEST(CarSelectionGiftTest, TheNextGarageStartReArmsTheBoxOnceTheWaitIsOver) {
  const struct {
    LocalDateTime enter;
    bool waiting;
    const char* countdown;  // its start, while waiting
  } cases[] = {
      {At(18, 1, 29), true, "00:01:00"},
      {At(18, 1, 30), false, ""},
      {At(18, 1, 31), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.enter.ToIso8601(0));
    GarageFixture g;
    g.e->clock().Fix(At(17, 20, 30));
    g.Call("GiftBoxBtn", std::string("ClickOnGift"));
    const int32_t paid = g.store().GetInt(keys::totalCoins);
    // Starts the garage again on the same save at the case's time; re-arming happens here and not
    // at the click.
    g.Enter(c.enter);
    SaveStore& s = g.store();
    EXPECT_EQ(s.GetInt(keys::Condition), c.waiting ? 1 : 0);
    EXPECT_EQ(s.GetInt(keys::UpDateRun), c.waiting ? 2 : 1);
    EXPECT_EQ(GarageFixture::Shown(g.cs->Timmer), c.waiting);
    EXPECT_EQ(GarageFixture::Shown(g.cs->InTimmer), c.waiting);
    EXPECT_EQ(g.cs->CloseBox->GetComponent<Button>()->enabled(), !c.waiting);
    EXPECT_EQ(g.cs->GiftButton->GetComponent<Animator>()->enabled(), !c.waiting);
    if (c.waiting) {
      EXPECT_EQ(CarSelection::TimeSpanText(g.cs->date.UtcTicks() - c.enter.UtcTicks()), c.countdown);
      g.Seconds(0.5);
      EXPECT_EQ(g.cs->Timmer->text.substr(0, 8), "00:00:59");
      EXPECT_EQ(g.cs->InTimmer->text, g.cs->Timmer->text);
    }
    g.Call("GiftBoxBtn", std::string("ClickOnGift"));
    EXPECT_EQ(s.GetInt(keys::totalCoins), c.waiting ? paid : paid + s.GetInt(keys::GiftPrice));
    EXPECT_EQ(g.LogLines("date : "), 1);
  }
}

// The ready time is the save's: whatever it holds, the box is ready within five hours of now and
// never pays twice within five hours of opening.
TEST(CarSelectionGiftTest, AReadyTimeThatCannotBeTrustedIsMadeSound) {
  const LocalDateTime now = At(17, 12, 0);
  // Text that does not parse becomes the start time, so the box pays at once, with one warning. A
  // valid time more than five hours ahead is cut to now plus five hours, 17:00, without a warning.
  // 13:00 at +00:00 is 15:00 here, three hours ahead, so it is kept as written. In the last case
  // UpDateRun 1 contradicts Condition 1, and the box is ready although its time is still to come.
  const struct {
    const char* name;
    std::string tom;
    int32_t condition, upDateRun;
    bool pays;                  // ClickOnGift pays at once
    const char* storedAfter;    // "Tom" after the start
    int warnings;
  } cases[] = {
      {"edited", "tomorrow", 1, 2, true, "2024-05-17T12:00:00.0000000+02:00", 1},
      {"truncated", "2024-05-17T14:0", 1, 2, true, "2024-05-17T12:00:00.0000000+02:00", 1},
      {"another format", "17/05/2024 14:03:09", 1, 2, true, "2024-05-17T12:00:00.0000000+02:00", 1},
      {"clock set back", "2024-05-17T22:00:00.0000000+02:00", 1, 2, false, "2024-05-17T17:00:00.0000000+02:00", 0},
      {"forged far ahead", "9999-12-31T23:59:59.9999999+00:00", 1, 2, false, "2024-05-17T17:00:00.0000000+02:00", 0},
      {"in another zone", "2024-05-17T13:00:00.0000000+00:00", 1, 2, false, "2024-05-17T13:00:00.0000000+00:00", 0},
      {"opened without a wait", "2024-05-17T14:00:00.0000000+02:00", 1, 1, true,
       "2024-05-17T14:00:00.0000000+02:00", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GarageFixture g(
        [&](SaveStore& s) {
          // Written before the garage starts, since the start is what repairs the ready time.
          s.SetString(keys::Tom, c.tom);
          s.SetInt(keys::Condition, c.condition);
          s.SetInt(keys::UpDateRun, c.upDateRun);
        },
        now);
    SaveStore& s = g.store();
    EXPECT_EQ(s.GetString(keys::Tom), c.storedAfter);
    EXPECT_EQ(g.LogLines("gift box"), c.warnings);
    EXPECT_LE(g.cs->date, now.AddHours(5));
    g.Call("GiftBoxBtn", std::string("ClickOnGift"));
    EXPECT_EQ(s.GetInt(keys::totalCoins), c.pays ? 1000 + s.GetInt(keys::GiftPrice) : 1000);
    if (!c.pays) {
      // Waiting still, and at most five hours.
      g.Enter(now.AddHours(5));
      // Five hours after the first start is the latest ready time allowed, so the box must be
      // re-armed by then.
      EXPECT_EQ(s.GetInt(keys::UpDateRun), 1);
    }
  }
}

TEST(CarSelectionGiftTest, TheCoinVideoPaysOneHundredAndFiftyAtOnce) {
  for (bool fill : {true, false}) {
    SCOPED_TRACE(fill);
    GarageFixture g;
    // Without fill no ad is shown, and so no coins may be paid.
    g.e.services.ads.SetFill(fill);
    ASSERT_TRUE(g.Click("WatchVideoAd"));
    EXPECT_EQ(g.store().GetInt(keys::totalCoins), fill ? 1150 : 1000);
    EXPECT_EQ(g.cs->TotalCoins->text, fill ? "1150" : "1000");
    EXPECT_EQ(GarageFixture::Shown(g.cs->WatchVideoText), fill);
    EXPECT_EQ(g.e.services.ads.shown(), fill ? 1 : 0);
    g.Seconds(1.6);
    EXPECT_FALSE(GarageFixture::Shown(g.cs->WatchVideoText));
    ASSERT_TRUE(g.Click("CloseAd"));
    EXPECT_FALSE(GarageFixture::Shown(g.cs->WatchCarAd));
  }
}

// The loan is written as plain ownership, so "Train25" becomes 1, and TrialCar with TrialCarNo
// remember that vehicle 5 must be given back. CarTypeForTryIt and CarSelectedForTryIt hold where
// to return: the selected vehicle if it is owned, otherwise vehicle 1. The next garage start ends
// the trial and offers the same vehicle for sale.
TEST(CarSelectionGiftTest, ATrialLendsTheShownVehicleUntilTheNextGarageStart) {
  const struct {
    const char* name;
    int32_t selected2;    // "CarSelected2" before (0: never chosen)
    bool ownSelected;     // the player owns that one
    int32_t forTryIt;     // "CarSelectedForTryIt" after the trial starts
  } cases[] = {
      {"never played: back to vehicle 1", 0, false, 1},
      {"the selected vehicle is owned", 2, true, 2},
      {"the selected vehicle is not owned", 7, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GarageFixture g([&](SaveStore& s) {
      s.SetInt(keys::CarType, 1);
      s.SetInt(keys::CarSelected(2), c.selected2);
      if (c.ownSelected) s.SetInt(keys::Ownership(2, c.selected2), 1);
    });
    SaveStore& s = g.store();
    // The cases store 0, 2 and 7 as the selection, so the category may open below or above 5; the
    // two loops below step either way until number 5 is shown.
    g.Call("ButtonClickCar2", std::string("SportsCar"));
    while (g.cs->ShownNumber() < 5) g.Click("Next");
    while (g.cs->ShownNumber() > 5) g.Click("Prev");
    ASSERT_TRUE(g.Click("TrialVideo"));
    EXPECT_EQ(s.GetInt(keys::TrialCar(2)), 1);
    EXPECT_EQ(s.GetInt(keys::TrialCarNo(2)), 5);
    EXPECT_EQ(s.GetInt(keys::Ownership(2, 5)), 1);
    EXPECT_EQ(s.GetInt(keys::CarTypeForTryIt), 2);
    EXPECT_EQ(s.GetInt(keys::CarSelectedForTryIt), c.forTryIt);
    EXPECT_FALSE(GarageFixture::Shown(g.cs->Next));
    EXPECT_FALSE(GarageFixture::Shown(g.cs->Prev));
    EXPECT_FALSE(GarageFixture::Shown(g.cs->BuyBtn));
    EXPECT_TRUE(GarageFixture::Shown(g.cs->PlayBtn));
    EXPECT_TRUE(GarageFixture::Shown(g.cs->TryCarText));
    g.Seconds(3.1);
    EXPECT_FALSE(GarageFixture::Shown(g.cs->TryCarText));
    ASSERT_TRUE(g.Click("Play"));  // during the trial: the return keys stay
    // Play makes the lent vehicle the selected one, which is why the return vehicle needs a key of
    // its own.
    EXPECT_EQ(s.GetInt(keys::CarSelected(2)), 5);
    EXPECT_EQ(s.GetInt(keys::CarSelectedForTryIt), c.forTryIt);
    // Home from the level, straight back to the garage.
    g.Enter();
    EXPECT_EQ(s.GetInt(keys::TrialCar(2)), 0);
    EXPECT_EQ(s.GetInt(keys::Ownership(2, 5)), 0);
    EXPECT_TRUE(GarageFixture::Shown(g.cs->TryBuyPopup));
    EXPECT_EQ(g.cs->ShownNumber(), 5);
    EXPECT_TRUE(GarageFixture::Shown(g.cs->BuyBtn));
    ASSERT_TRUE(g.Call("tryItOff"));
    EXPECT_FALSE(GarageFixture::Shown(g.cs->TryBuyPopup));
  }
}

// Ownership looks the same for a bought and a lent vehicle, so the stored TrialCarNo decides what
// is taken back. Vehicle 1 and the numbers 99 and -2, which lie outside the category, take
// nothing, while 4 clears "Train34". The trial flag is cleared in each case, so the ending does
// not run again.
TEST(CarSelectionGiftTest, ATrialNeverTakesAnOwnedVehicleBack) {
  const struct {
    const char* name;
    int32_t lent;  // "TrialCarNo3" left by an earlier run
    int32_t ownedAfter1, ownedAfter4;
  } cases[] = {{"vehicle 1", 1, 1, 1}, {"past the category", 99, 1, 1}, {"negative", -2, 1, 1}, {"vehicle 4", 4, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GarageFixture g([&](SaveStore& s) {
      s.SetInt(keys::CarType, 3);
      s.SetInt(keys::Ownership(3, 1), 1);
      s.SetInt(keys::Ownership(3, 4), 1);
      s.SetInt(keys::TrialCar(3), 1);
      s.SetInt(keys::TrialCarNo(3), c.lent);
    });
    EXPECT_EQ(g.store().GetInt(keys::Ownership(3, 1)), c.ownedAfter1);
    EXPECT_EQ(g.store().GetInt(keys::Ownership(3, 4)), c.ownedAfter4);
    EXPECT_EQ(g.store().GetInt(keys::TrialCar(3)), 0);
  }
  // An owned vehicle is never lent: its trial would end by taking it away.
  GarageFixture g([](SaveStore& s) {
    s.SetInt(keys::CarType, 2);
    s.SetInt(keys::CarSelected(2), 3);
    s.SetInt(keys::Ownership(2, 3), 1);
  });
  // The click itself is accepted, but no ad is played and no trial flag is set.
  ASSERT_TRUE(g.Click("TrialVideo"));
  EXPECT_EQ(g.store().GetInt(keys::TrialCar(2)), 0);
  EXPECT_EQ(g.e.services.ads.shown(), 0);
}

}  // namespace
}  // namespace sw
