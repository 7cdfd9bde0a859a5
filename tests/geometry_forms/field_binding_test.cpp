// The controls paired with the sheet's fields: the check validates the very sheet the form then
// applies, a form shown again forgets the sheet it checked before, and a control can only be
// paired with a field its sheet stores.
#include "form_units.h"
#include "geometry_forms/form_geometry_gv_lmv.h"
#include "measurement/mainsail_sheet.h"

#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tv {
namespace {

class FieldBindingTest : public ::testing::Test {
protected:
    FieldBindingTest() : units(TU_M, 3, TU_DEGRE, 1) {
        sheet.f_ISBOATMEASUREMENT = 0;
        sheet.f_identificateur = "Main 1";
        sheet.f_S_LUFF = 10;
        sheet.f_S_LEECH = 10.5f;
        sheet.f_S_FOOT = 3;
        sheet.f_S_HEAD = 0.1f;
        form.f_geometry = &sheet;
        std::string errors;
        form.FillInterfaceWithGeometry(errors);
    }

    test::FormUnits units;
    t_GvLmvOD sheet;
    TFormGeometryGvLmv form;
};

TEST_F(FieldBindingTest, TheCheckValidatesTheSheetThatIsApplied) {
    // A luff that does not read keeps the sheet's luff, in the check as in what is applied.
    form.LabeledEditLuff->setText("x");
    form.LabeledEditFoot->setText("3.5");
    std::string errors;
    std::string ident;
    EXPECT_TRUE(form.CheckInputValues(errors, ident));
    EXPECT_EQ(errors, "");
    EXPECT_EQ(ident, "Main 1");
    EXPECT_FLOAT_EQ(sheet.f_S_FOOT, 3); // checking changes nothing
    form.FillGeometryWithInterface();
    EXPECT_FLOAT_EQ(sheet.f_S_LUFF, 10);
    EXPECT_FLOAT_EQ(sheet.f_S_FOOT, 3.5f);

    form.LabeledEditLeech->setText("0.01");
    EXPECT_FALSE(form.CheckInputValues(errors, ident));
    EXPECT_EQ(errors, "Leech");
    EXPECT_FLOAT_EQ(sheet.f_S_LEECH, 10.5f);
}

TEST_F(FieldBindingTest, ASheetShownAgainForgetsTheSheetCheckedBefore) {
    form.LabeledEditFoot->setText("4");
    std::string errors;
    std::string ident;
    ASSERT_TRUE(form.CheckInputValues(errors, ident));

    t_GvLmvOD other;
    other.f_ISBOATMEASUREMENT = 0;
    other.f_S_FOOT = 2;
    form.f_geometry = &other;
    form.FillInterfaceWithGeometry(errors);
    form.LabeledEditLuff->setText("9");
    form.FillGeometryWithInterface();
    EXPECT_FLOAT_EQ(other.f_S_FOOT, 2);
    EXPECT_FLOAT_EQ(other.f_S_LUFF, 9);
    EXPECT_FLOAT_EQ(sheet.f_S_FOOT, 3);
}

// A form that pairs an edit with a field the mainsail sheet keeps without storing it.
class UnstoredFieldForm : public TFormGeometry {
public:
    void Bind() {
        auto bind = BindSheet<t_GvLmvOD>();
        bind(new QLineEdit(this), &t_GvLmvOD::f_BASRoof);
    }
    void FillInterfaceWithGeometry(std::string& /*p_errors*/) override {}
    void GetDefaultValuesFromBoatPC(const t_BoatGenOD* /*p_BoatPC*/) override {}
    void InitValuesFromBoatPC(const t_BoatGenOD* /*p_BoatPC*/) override {}
    void LaunchActionsModeAuto(int32_t /*p_param*/) override {}
};

TEST(FieldBinding, OnlyAStoredFieldCanBePaired) {
    UnstoredFieldForm form;
    EXPECT_THROW(form.Bind(), std::logic_error);
}

} // namespace
} // namespace tv
