#include "shell/program_windows.h"

#include "geometry_forms/form_triangu_correction.h"
#include "shell/associated_panel.h"
#include "shell/online_page.h"
#include "shell/presentation_properties.h"
#include "shell/setup_window.h"
#include "shell/splash.h"
#include "shell/visu_skeleton_view.h"
#include "view/window3d/form_visu_skeleton.h"
#include "view/window3d/form_visu_skeleton_windows.h"
#include "view/windows/form_tooltip_gauge.h"
#include "view/windows/form_visu_section.h"

#include <utility>

namespace tv {

ProgramWindows::ProgramWindows(MainWindowOptions p_options) {
    f_mainWindow = std::make_unique<TFormTarvanoProjectViewer>(std::move(p_options));
    TFormTarvanoProjectViewer& main = *f_mainWindow;
    f_visuSkeleton = new TFormVisuSkeleton();
    f_view = std::make_unique<VisuSkeletonView>(*f_visuSkeleton);
    main.SetView3DWindow(f_view.get());
    f_associatedPanel = new TFormTNViewerAssociatedInformationPanel();
    main.SetAssociatedInformationPanel(f_associatedPanel);
    f_sectionWindow = std::make_unique<TFormVisuSection>();
    f_visuSkeleton->SetSectionWindow(f_sectionWindow.get());
    f_setupWindow = std::make_unique<TFormSetupTarvano>(&main);
    main.SetSetupWindow(f_setupWindow.get());
    f_aboutBox = std::make_unique<TFormTNViewerAPropos>(&main);
    main.SetAboutBox(f_aboutBox.get());
    f_onlineWindow = std::make_unique<TFormTarvanoViewerOnline>(main);
    main.SetOnlineWindow(f_onlineWindow.get());
    f_toolTipGauge = std::make_unique<TFormToolTipGauge>();
    f_visuSkeleton->SetToolTipGaugeWindow(f_toolTipGauge.get());
    // Kept for the whole run on the main window's engine; no command of the viewer shows it.
    f_adjustmentWindow = std::make_unique<TFormTrianguCorrectionFromMRU>();
    f_presentationWindow = std::make_unique<TFormPresentationProperties>(&main);
    main.SetPresentationWindow(f_presentationWindow.get());
    main.SetSailChartWindow(GetFormSailChart());
}

void ProgramWindows::PostCreate() {
    f_mainWindow->PostCreate();
    f_adjustmentWindow->SetGaugeParameters(&f_mainWindow->GetGaugeParameters());
}

ProgramWindows::~ProgramWindows() {
    TFormTarvanoProjectViewer& main = *f_mainWindow;
    // The sail chart is one of the 3D view's secondary windows, which go together below.
    main.SetSailChartWindow(nullptr);
    main.SetPresentationWindow(nullptr);
    f_presentationWindow.reset();
    // Writes its configurations file and placement.
    f_adjustmentWindow.reset();
    f_visuSkeleton->SetToolTipGaugeWindow(nullptr);
    f_toolTipGauge.reset();
    main.SetOnlineWindow(nullptr);
    f_onlineWindow.reset();
    main.SetAboutBox(nullptr);
    f_aboutBox.reset();
    main.SetSetupWindow(nullptr);
    f_setupWindow.reset();
    // It gives back what it lent the sails while they still exist: the project goes with the
    // main window, later.
    f_visuSkeleton->SetSectionWindow(nullptr);
    f_sectionWindow.reset();
    main.SetAssociatedInformationPanel(nullptr);
    delete f_associatedPanel.data();
    // The secondary windows store their placement.
    destroy_secondary_windows();
    // The 3D view window was docked into the main window and goes with it (or alone, when it
    // was never docked); the main window lets go of the view first.
    if (!main.GetPostCreated())
        delete f_visuSkeleton;
    f_visuSkeleton = nullptr;
    f_mainWindow.reset();
    f_view.reset();
}

} // namespace tv
