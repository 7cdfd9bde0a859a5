// The roach estimate that keeps the leech clear of the backstay.
#include "geometry_forms/camber_estimate.h"

#include "measurement/boat_sheet.h"
#include "measurement/mainsail_sheet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

// A rig-measured mainsail of luff 10 and foot 3 at a right boom angle, head 0.2: the clew 3 m aft
// of the tack and the leech chord from there to the head's aft corner.
class CamberEstimateTest : public ::testing::Test {
protected:
    CamberEstimateTest() {
        sheet.f_ISBOATMEASUREMENT = 1;
        sheet.f_B_MAXLUFF = 10;
        sheet.f_B_MAXFOOT = 3;
        sheet.f_B_BOOMANGLE = 90;
        sheet.f_B_HEAD = 0.2f;
        sheet.f_BS_LEECHROACHCAMBERPOS = 0;
        boat.f_P = 10;
        boat.f_MainMaxLuffToTopMast = 0.3f;
    }
    // Where the backstay stands: its foot along the foot from the tack, and the crane aft of the
    // mast head.
    void backstay(float p_tackToBackstay, float p_crane) {
        boat.f_TackToBackStay = p_tackToBackstay;
        boat.f_CraneLength = p_crane;
    }
    static float chord() { return std::hypot(2.8f, 10.0f); }

    t_GvLmvOD sheet;
    t_BoatGenOD boat;
};

TEST_F(CamberEstimateTest, BackstayOutOfTheWayLeavesTheFullDepth) {
    backstay(20, 20);
    const CamberEstimate estimate = EstimateMaxCamber(sheet, boat);
    EXPECT_NEAR(estimate.leechLength, chord(), 1e-4);
    EXPECT_FLOAT_EQ(estimate.relativeDepth, 0.3f);
    EXPECT_NEAR(estimate.camber, 0.3f * chord(), 1e-4);
    EXPECT_NEAR(estimate.position, 0.5f * chord(), 1e-4); // no stored position: the middle
}

TEST_F(CamberEstimateTest, StoredPositionIsKept) {
    backstay(20, 20);
    sheet.f_BS_LEECHROACHCAMBERPOS = 4;
    const CamberEstimate estimate = EstimateMaxCamber(sheet, boat);
    EXPECT_NEAR(estimate.position, 4.0f, 1e-4);
    EXPECT_NEAR(estimate.camber, 0.3f * chord(), 1e-4);
}

TEST_F(CamberEstimateTest, BackstayAcrossTheChordLeavesNoRoach) {
    backstay(1.5f, 1);
    const CamberEstimate estimate = EstimateMaxCamber(sheet, boat);
    EXPECT_EQ(estimate.relativeDepth, 0.0f);
    EXPECT_EQ(estimate.camber, 0.0f);
}

TEST_F(CamberEstimateTest, BackstayInTheWayCutsTheDepthTheSameOnARakedMast) {
    backstay(4, 2);
    const CamberEstimate upright = EstimateMaxCamber(sheet, boat);
    EXPECT_GT(upright.relativeDepth, 0.0f);
    EXPECT_LT(upright.relativeDepth, 0.29f);
    // The whole rig turns with the mast: nothing changes in the sail's own plane.
    boat.f_MastRakeDegre = 4;
    const CamberEstimate raked = EstimateMaxCamber(sheet, boat);
    EXPECT_NEAR(raked.relativeDepth, upright.relativeDepth, 0.001f);
    EXPECT_NEAR(raked.camber, upright.camber, 0.01f);
}

TEST_F(CamberEstimateTest, MarginsAndSailMethodShapeTheChord) {
    backstay(20, 20);
    sheet.f_B_HEADMARGIN = 0.5f;
    sheet.f_B_CLEWMARGIN = 0.2f;
    // Head aft corner at (-0.2, 9.5), clew at (-2.8, 0).
    EXPECT_NEAR(EstimateMaxCamber(sheet, boat).leechLength, std::hypot(2.6f, 9.5f), 1e-4);

    t_GvLmvOD floor;
    floor.f_ISBOATMEASUREMENT = 0;
    floor.f_S_LUFF = 10;
    floor.f_S_FOOT = 3;
    floor.f_S_LEECH = std::sqrt(109.0f);
    floor.f_S_HEAD = 0.2f;
    EXPECT_NEAR(EstimateMaxCamber(floor, boat).leechLength, chord(), 1e-3);
}

} // namespace
} // namespace tv
