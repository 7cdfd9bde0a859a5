/*
 * Creates the program's windows in one constructor, which also wires them together. ProgramWindows
 * owns the windows; the main window and the 3D view only receive plain pointers to them, so
 * destruction follows the member order in the header. The main window comes first because several
 * later windows take it as a constructor argument. PostCreate is a separate second step, to be
 * called once the constructor has finished.
 */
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

SecondaryWindows::~SecondaryWindows() {
    destroy_secondary_windows();
}

ProgramWindows::ProgramWindows(MainWindowOptions p_options) {
    f_mainWindow = std::make_unique<TFormTarvanoProjectViewer>(std::move(p_options));
    TFormTarvanoProjectViewer& main = *f_mainWindow;
    f_visuSkeleton.Reset(new TFormVisuSkeleton());
    TFormVisuSkeleton& visuSkeleton = *f_visuSkeleton.Get();
    f_view = std::make_unique<VisuSkeletonView>(visuSkeleton);
    main.SetView3DWindow(f_view.get());
    f_associatedPanel.Reset(new TFormTNViewerAssociatedInformationPanel());
    main.SetAssociatedInformationPanel(f_associatedPanel.Get());
    f_sectionWindow = std::make_unique<TFormVisuSection>();
    visuSkeleton.SetSectionWindow(f_sectionWindow.get());
    f_setupWindow = std::make_unique<TFormSetupTarvano>(&main);
    main.SetSetupWindow(f_setupWindow.get());
    f_aboutBox = std::make_unique<TFormTNViewerAPropos>(&main);
    main.SetAboutBox(f_aboutBox.get());
    f_onlineWindow = std::make_unique<TFormTarvanoViewerOnline>(main);
    main.SetOnlineWindow(f_onlineWindow.get());
    f_toolTipGauge = std::make_unique<TFormToolTipGauge>();
    visuSkeleton.SetToolTipGaugeWindow(f_toolTipGauge.get());
    f_adjustmentWindow = std::make_unique<TFormTrianguCorrectionFromMRU>();
    // The main window is this dialog's parent, yet the member declared after f_mainWindow is
    // destroyed first; Qt then drops it from its parent's children, so it is not freed twice.
    f_presentationWindow = std::make_unique<TFormPresentationProperties>(&main);
    main.SetPresentationWindow(f_presentationWindow.get());
    // The sail chart has no member here: it is one of the secondary windows, so f_secondaryWindows
    // frees it.
    main.SetSailChartWindow(GetFormSailChart());
}

void ProgramWindows::PostCreate() {
    f_mainWindow->PostCreate();
    // The adjustment window gets an address inside the main window, so it must be destroyed before
    // it.
    f_adjustmentWindow->SetGaugeParameters(&f_mainWindow->GetGaugeParameters());
}

// The guarded pointer turns null once the 3D view is deleted, so call this only while that window
// exists.
TFormVisuSkeleton& ProgramWindows::GetVisuSkeleton() {
    return *f_visuSkeleton.Get();
}

// The members' order is the tear-down's.
ProgramWindows::~ProgramWindows() = default;

} // namespace tv
