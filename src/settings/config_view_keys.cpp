// The options of the 3D view and of the pictures made from it: the view with its stored
// viewpoints, the presentation mode, thumbnails, screenshots and animations, picture mapping,
// GPS scenes, the sun position and the advanced camera positioning.
#include "settings/config_io.h"
#include "settings/config_key_macros.h"
#include "settings/config_named_lists.h"
#include "settings/ini_store.h"

namespace tv {

namespace {

// Builds the tables that tie fields of the settings record to a section, a value name and a
// default, and hands them over as config groups. Fixed options need nothing but their table, which
// serves both loading and saving. The viewpoints are a list of unknown length, so the View3D group
// also carries two hooks, which read and write one section per viewpoint under a key of their own.
// Those hooks share one table for a single viewpoint and rebind it to a section name for each
// element. They also swap the open key of the session, so the order of their Close and Open calls
// matters.
#define VIEW(Kind, Field, ValueName, Default) TV_SECTION_KEY(Kind, View3D, Field, ValueName, Default)

// An option is found by its section and value name together, so neither has to be unique alone:
// "BackGround" appears under both "Color" and "Shading", and "Mode" under two sections. Rows that
// spell out both strings do so because these differ from the field's name; the others go through
// VIEW.
ConfigTable<t_configRecord> view3d_keys() {
    // The strings are the stored format. Changing one means that a value saved earlier is no
    // longer looked up and the option falls back to its default, whereas the order of the rows
    // carries no meaning for the fields they fill.
    return {
        bool_key("Scale", "AutoScaleOnSailInDesign", false, TV_CONFIG_FIELD(View3D.AutoScaleOnSailInDesign)),
        bool_key("Scale", "AutoScaleOnRig", false, TV_CONFIG_FIELD(View3D.AutoScaleOnRig)),
        int_key("Color", "BackGround", 12290133, TV_CONFIG_FIELD(View3D.BackGroundColor)),
        bool_key("Shading", "BackGround", false, TV_CONFIG_FIELD(View3D.BackGroundShadingOff)),
        int_key("Color", "ShadingOff", 0, TV_CONFIG_FIELD(View3D.BackGroundColorShadingOff)),
        real_key("ReferencePlan", "Height", 0, TV_CONFIG_FIELD(View3D.ReferencePlanHeight)),
        int_key("ReferencePlan", "Color", 12268305, TV_CONFIG_FIELD(View3D.ReferencePlanColor)),
        bool_key("ReferencePlan", "ShowGrid", true, TV_CONFIG_FIELD(View3D.ReferencePlanShowGrid)),
        bool_key("ReferencePlan", "ShowSubGrid", true, TV_CONFIG_FIELD(View3D.ReferencePlanShowSubGrid)),
        real_key("ReferencePlan", "GridSize", 5, TV_CONFIG_FIELD(View3D.ReferencePlanGridSize)),
        bool_key("ReferencePlan", "ShowHorizonCircles", false,
                 TV_CONFIG_FIELD(View3D.ReferencePlanShowHorizonCircles)),
        bool_key("QuickBar", "Show", true, TV_CONFIG_FIELD(View3D.ShowQuickBar)),
        bool_key("ShortcutBar", "UseTransp", false, TV_CONFIG_FIELD(View3D.ShortcutUseTransp)),
        bool_key("ShortcutBar", "Visible", true, TV_CONFIG_FIELD(View3D.ShortcutVisible)),
        bool_key("ShortcutBar", "Locked", false, TV_CONFIG_FIELD(View3D.ShortcutLocked)),
        int_key("SoftViewpointMovement", "speed", 10, TV_CONFIG_FIELD(View3D.SoftViewpointMovementSpeed)),
        real_key("LineWidth", "Width", 0.75, TV_CONFIG_FIELD(View3D.LineWidth)),
        real_key("PointSize", "Size", 5, TV_CONFIG_FIELD(View3D.PointSize)),
        str_key("BackgroundPicture", "Path", "", TV_CONFIG_FIELD(View3D.BackgroundPicture)),
        int_key("PredefinedViewMode", "Mode", 1, TV_CONFIG_FIELD(View3D.PredefinedViewMode)),
        int_key("DepthTestMode", "Mode", 1, TV_CONFIG_FIELD(View3D.DepthTestMode)),
        int_key("SleepingMode", "Speed", 5, TV_CONFIG_FIELD(View3D.SleepingModeSpeed)),
        bool_key("3DConnexionDevice", "Active", false, TV_CONFIG_FIELD(View3D.Use3DConnexionDevice)),
        int_key("3DConnexionDevice", "NavigationMode", 0, TV_CONFIG_FIELD(View3D.Device3DConnexionMode)),
        VIEW(Real, FactMouvement, "Value", 1),
        VIEW(Real, FactRotation, "Value", 1),
        VIEW(Real, RefScaleMultX, "Value", 1),
        VIEW(Real, RefScaleMultY, "Value", 1),
        VIEW(Real, RefScaleMultZ, "Value", 1),
        VIEW(Bool, SoftViewpointMovement, "active", true),
        VIEW(Bool, Selection3DActive, "active", true),
        VIEW(Bool, Hint3DActive, "active", true),
        VIEW(Bool, HideMouseOn3DViewRotation, "active", true),
        VIEW(Bool, HideSailsAssociatedToHiddenGeometries, "active", true),
        VIEW(Bool, DrawMrulesPointsTwice, "active", false),
        VIEW(Bool, Selection3DOpenGL, "active", false),
        VIEW(Bool, BackgroundPictureFlipVertAxis, "active", false),
        VIEW(Bool, DisplayCamberMaxPosOnProfiles, "active", false),
        VIEW(Bool, DisplayCamberMaxPosCurve, "active", false),
        VIEW(Bool, DisplayFrontBackPosCurve, "active", false),
        VIEW(Bool, DisplayProfilsInduits, "active", false),
        VIEW(Real, SectionsAngle, "Value", 0),
        VIEW(Real, SectionsScale, "Value", 0),
        VIEW(Real, VerticalsStart, "Value", 0),
        VIEW(Real, VerticalsScale, "Value", 0),
        VIEW(Real, RefScalePosX, "Value", 0),
        VIEW(Real, RefScalePosY, "Value", 0),
        VIEW(Real, RefScalePosZ, "Value", 0),
        VIEW(Real, RefScaleRotX, "Value", 0),
        VIEW(Real, RefScaleRotY, "Value", 0),
        VIEW(Real, RefScaleRotZ, "Value", 0),
        VIEW(Int, SectionsNumber, "Value", 10),
        VIEW(Int, VerticalsNumber, "Value", 10),
        VIEW(Real, VerticalsEnd, "Value", 100),
        VIEW(Real, NearClipPlanDist, "Value", 0.02),
        VIEW(Real, FarClipPlanDist, "Value", 500),
        VIEW(Str, RefScaleModelFilename, "Value", ""),
        VIEW(Int, ModeCouleurAffichageCourburesGauss, "Value", 4),
    };
}

// The eleven real values of a stored viewpoint, after its projection mode.
#define VIEWPOINT(Name, Member)                                                                              \
    real_key("", Name, 0, TV_CONFIG_ELEMENT_FIELD(t_visuViewPoint, viewPoint.Member))

// The table is built at the first call and then shared by reference, so loading and saving go
// through the same rows. A new real value added here is handled in both directions. The projection
// mode is absent because it is an enum that needs converting; load_view3d_lists and
// save_view3d_lists each treat it by hand and have to be changed together.
const ConfigTable<t_visuViewPoint>& viewpoint_keys() {
    // The section in these rows is empty on purpose: it is only known per viewpoint, and
    // config_table_in_section supplies the name before the table is used.
    static const ConfigTable<t_visuViewPoint> table = {
        VIEWPOINT("posOeilX", posOeil[0]),
        VIEWPOINT("posOeilY", posOeil[1]),
        VIEWPOINT("posOeilZ", posOeil[2]),
        VIEWPOINT("posViseeX", posVisee[0]),
        VIEWPOINT("posViseeY", posVisee[1]),
        VIEWPOINT("posViseeZ", posVisee[2]),
        VIEWPOINT("posHautX", posHaut[0]),
        VIEWPOINT("posHautY", posHaut[1]),
        VIEWPOINT("posHautZ", posHaut[2]),
        VIEWPOINT("largeurChampOrtho", largeurChampOrtho),
        VIEWPOINT("anglePerspectiveY", anglePerspectiveY),
    };
    return table;
}

// The viewpoints sit one level below the options of the view. That lets the save erase this whole
// key without touching the options stored in View3D itself.
constexpr const char* kViewpointsKey = "View3D\\ViewPoints";

// A stored projection mode outside the two known ones is brought to the nearer of them.
t_modeProjection projection_from_stored(int32_t stored) {
    // A stored 0 or -3 gives MPPerspective, and 1 or 7 gives MPOrtho. The save writes the enum's
    // own number, so this threshold has to agree with the values of the enumerators.
    return stored >= 1 ? t_modeProjection::MPOrtho : t_modeProjection::MPPerspective;
}

// Works as the after_load hook of the View3D group. It closes the key it is entered with and
// returns with the viewpoints' key open, so its Open and Close calls balance for the caller.
void load_view3d_lists(ConfigSession& session) {
    ConfigView3DGroup& view = session.GetRecord().View3D;
    // The 3D mouse driver is looked for again on every run.
    view.TdxInputDLLRegistered = false;
    session.Close();
    session.Open(kViewpointsKey);
    // Each section name found under the key is taken as the name of a viewpoint. No sections means
    // an empty list; there are no built-in viewpoints to fall back on.
    std::vector<std::string> names = session.KeyNames();
    // Assigning replaces whatever the array held, so loading twice does not double the list. It
    // also gives the array the size of names, which lets index i serve both.
    view.viewPointsArray.assign(names.size(), t_visuViewPoint{});
    for (size_t i = 0; i < names.size(); ++i) {
        t_visuViewPoint& point = view.viewPointsArray[i];
        point.nom = names[i];
        // The kind, the type of the default and the type given to std::get have to agree, since
        // std::get throws when another type is held. The default of 0 turns into the perspective
        // mode.
        point.viewPoint.modeProjection = projection_from_stored(
            std::get<int32_t>(session.Read(ConfigKind::Int, names[i], "modeProjection", int32_t{0})));
        session.ReadTable(config_table_in_section(viewpoint_keys(), names[i]), point);
    }
}

// Counterpart of load_view3d_lists, run as the after_save hook. It too closes the key it is
// entered with and leaves the viewpoints' key open.
void save_view3d_lists(ConfigSession& session) {
    session.Close();
    // Loading takes any section here for a viewpoint, so one that was deleted or renamed during
    // the run would come back at the next start if its old section were left in place.
    erase_config_key(session, kViewpointsKey);
    session.Open(kViewpointsKey);
    const auto& points = session.GetRecord().View3D.viewPointsArray;
    // The helper that picks what to write sees only names and answers with indices. The names
    // therefore have to stay in the order of points, without gaps, for names[i] and points[i] to
    // belong together.
    std::vector<std::string> names;
    names.reserve(points.size());
    for (const auto& point : points)
        names.push_back(point.nom);
    for (size_t i : config_names_to_write(names, kViewpointsKey, session.GetSkippedNames())) {
        // The enum goes through uint8_t and is then widened to int32_t, which the braces accept
        // because nothing can be lost, and which matches the Int kind.
        session.Write(ConfigKind::Int, names[i], "modeProjection",
                      int32_t{static_cast<uint8_t>(points[i].viewPoint.modeProjection)});
        session.WriteTable(config_table_in_section(viewpoint_keys(), names[i]), points[i]);
    }
}

// The field name is used twice, as the member and, through #Field, as the stored value name.
// PRESENTATION(Bool, DisplayLogo, false) becomes TV_CONFIG_KEY_Bool with "Options", "DisplayLogo",
// false and the member. Renaming a member therefore changes the stored name as well.
#define PRESENTATION(Kind, Field, Default)                                                                   \
    TV_CONFIG_KEY_##Kind("Options", #Field, Default, TV_CONFIG_FIELD(PresentationProperties.Field))

// The switches and the file names are independent values, so a logo or background file stays
// remembered while its display is turned off.
ConfigTable<t_configRecord> presentation_keys() {
    return {
        PRESENTATION(Bool, ShowMeasurementRules, false),
        PRESENTATION(Bool, ShowMeasurementTools, true),
        PRESENTATION(Bool, AllowRigEdition, false),
        PRESENTATION(Bool, DisplayLogo, false),
        PRESENTATION(Str, LogoFilename, ""),
        PRESENTATION(Bool, DisplayBackground, false),
        PRESENTATION(Str, BackgroundFilename, ""),
    };
}

// The default background is the same number as the one in view3d_keys, but it is a separate
// literal and a separate setting: changing one leaves the other as it was.
ConfigTable<t_configRecord> thumbnail_keys() {
    return {
        int_key("3DView", "BackGroundColor", 12290133, TV_CONFIG_FIELD(ThumbNail.View3DBackGroundColor)),
        real_key("3DView", "LineWidth", 1, TV_CONFIG_FIELD(ThumbNail.View3DLineWidth)),
    };
}

// Follows the scheme of PRESENTATION, down to the section "Options". The two do not clash because
// their groups are registered under different names.
#define SCREENSHOT(Kind, Field, Default)                                                                     \
    TV_CONFIG_KEY_##Kind("Options", #Field, Default, TV_CONFIG_FIELD(Param3DScreenShotOptions.Field))

// The export formats are independent switches, of which only the animated GIF starts on. The
// background is held as three numbers here, not as one packed colour as in the view. The default
// of WebNotes is HTML containing line breaks, so this text cannot be assumed to fit on one line.
ConfigTable<t_configRecord> screenshot_keys() {
    return {
        SCREENSHOT(Int, ScreenShotMode, 0),
        SCREENSHOT(Int, AnimationDuration, 2000),
        SCREENSHOT(Real, RotationStepDegree, 5),
        SCREENSHOT(Int, NbFramesPerViewPointSwitch, 10),
        SCREENSHOT(Bool, ExportJPG, false),
        SCREENSHOT(Bool, ExportGIF, false),
        SCREENSHOT(Bool, ExportAnimatedGIF, true),
        SCREENSHOT(Bool, ExportWeb, false),
        SCREENSHOT(Str, ScreenshotsPath, ""),
        SCREENSHOT(Int, BackgroundColorR, 250),
        SCREENSHOT(Int, BackgroundColorG, 0),
        SCREENSHOT(Int, BackgroundColorB, 200),
        SCREENSHOT(Int, ImageWidth, 150),
        SCREENSHOT(Int, ImageHeight, 200),
        SCREENSHOT(Str, WebProjectName, ""),
        SCREENSHOT(Str, WebConfigName, ""),
        SCREENSHOT(Str, WebLogoFilename, ""),
        SCREENSHOT(Str, WebNotes, "Notes:\r\n<i>Enter some information</i>\r\n<b>Using HTML code</b>"),
        SCREENSHOT(Int, JpegQuality, 80),
        SCREENSHOT(Str, WebSite, ""),
        SCREENSHOT(Bool, WebSiteUseSSL, true),
    };
}

// OutlineMargin and PNGMaxWidth start at -1, which is no real margin or width, so code that uses
// them has to expect a negative number before calculating with it.
ConfigTable<t_configRecord> image_mapping_keys() {
    return {
        TV_VALUE_KEY(Str, ImageMappingCalc, HDPictureFilename, ""),
        TV_VALUE_KEY(Int, ImageMappingCalc, ImageRes, 1000),
        TV_VALUE_KEY(Bool, ImageMappingCalc, UseHDPicture, false),
        TV_VALUE_KEY(Int, ImageMappingCalc, PlotColor, 0),
        TV_VALUE_KEY(Real, ImageMappingCalc, OutlineMargin, -1),
        TV_VALUE_KEY(Bool, ImageMappingCalc, IncludeTracings, true),
        TV_VALUE_KEY(Bool, ImageMappingCalc, IncludeOutlines, true),
        TV_VALUE_KEY(Bool, ImageMappingCalc, IncludeTargets, true),
        TV_VALUE_KEY(Bool, ImageMappingCalc, IncludePanelsIDs, true),
        TV_VALUE_KEY(Bool, ImageMappingCalc, AntiAliasing, true),
        TV_VALUE_KEY(Real, ImageMappingCalc, TracingsThickness, 0),
        TV_VALUE_KEY(Int, ImageMappingCalc, PNGMaxWidth, -1),
        TV_VALUE_KEY(Real, ImageMappingCalc, TargetSize, 0.01),
        TV_VALUE_KEY(Real, ImageMappingCalc, TargetSpacing, 0.5),
        TV_VALUE_KEY(Real, ImageMappingCalc, TargetEdgeMargin, 0.001),
        TV_VALUE_KEY(Bool, ImageMappingCalc, AlternatedTargets, false),
    };
}

// Boat and camera have the same four settings. The day and time offsets are text, even the "0",
// and nothing here parses them, so whoever uses them has to cope with malformed input.
ConfigTable<t_configRecord> gps_scene_keys() {
    return {
        TV_VALUE_KEY(Str, GPSScene, BoatFile, ""),
        TV_VALUE_KEY(Str, GPSScene, BoatReferential, ""),
        TV_VALUE_KEY(Str, GPSScene, BoatDayOffset, "0"),
        TV_VALUE_KEY(Str, GPSScene, BoatTimeOffset, "00:00:00"),
        TV_VALUE_KEY(Str, GPSScene, CameraFile, ""),
        TV_VALUE_KEY(Str, GPSScene, CameraReferential, ""),
        TV_VALUE_KEY(Str, GPSScene, CameraDayOffset, "0"),
        TV_VALUE_KEY(Str, GPSScene, CameraTimeOffset, "00:00:00"),
        TV_VALUE_KEY(Str, GPSScene, PicturesFolder, ""),
        TV_VALUE_KEY(Bool, GPSScene, RecomputeBoatHeading, false),
    };
}

// Latitude and longitude are text with an empty default, which keeps "nothing entered" distinct
// from a position of 0. The offset index starts at -1, which is no position in a zero-based list.
ConfigTable<t_configRecord> sun_position_keys() {
    return {
        TV_VALUE_KEY(Str, SunPosParams, ObsLatitude, ""),
        TV_VALUE_KEY(Str, SunPosParams, ObsLongitude, ""),
        TV_VALUE_KEY(Str, SunPosParams, ObsDateTime, ""),
        TV_VALUE_KEY(Int, SunPosParams, ObsUTCOffsetIndex, -1),
        TV_VALUE_KEY(Str, SunPosParams, TimeZoneService, ""),
        TV_VALUE_KEY(Str, SunPosParams, TimeZoneServiceUser, ""),
        TV_VALUE_KEY(Bool, SunPosParams, TimeZoneServiceUseSSL, true),
    };
}

// The stored names are written out instead of being made from the fields, so these two members can
// be renamed without losing saved values.
ConfigTable<t_configRecord> camera_positioning_keys() {
    return {
        str_key("ExcelTool", "Filename", "", TV_CONFIG_FIELD(PositionnementCamAdvanced.ExcelToolFilename)),
        real_key("Params", "ViewScaleFactor", 0.5,
                 TV_CONFIG_FIELD(PositionnementCamAdvanced.ViewScaleFactor)),
    };
}

} // namespace

// Appends to the caller's list and leaves the groups already in it alone.
void add_view_config_groups(std::vector<ConfigGroup>& groups) {
    ConfigGroup view = config_group("View3D", "View3D", view3d_keys());
    // The two hooks belong together. With the save hook alone, the viewpoint list would still be
    // empty when saving, and the stored viewpoints would be erased with nothing written in their
    // place.
    view.after_load = load_view3d_lists;
    view.after_save = save_view3d_lists;
    groups.push_back(std::move(view));
    groups.push_back(config_group("PresentationProperties", "PresentationProperties", presentation_keys()));
    groups.push_back(config_group("ThumbNail", "ThumbNail", thumbnail_keys()));
    groups.push_back(config_group("Param3DScreenShotOptions", "Param3DScreenShotOptions", screenshot_keys()));
    groups.push_back(config_group("ImageMappingCalc", "ImageMappingCalc", image_mapping_keys()));
    groups.push_back(config_group("GPSScene", "GPSScene", gps_scene_keys()));
    groups.push_back(config_group("SunPosParams", "SunPosParams", sun_position_keys()));
    groups.push_back(
        config_group("PositionnementCamAdvanced", "PositionnementCamAdvanced", camera_positioning_keys()));
}

} // namespace tv
