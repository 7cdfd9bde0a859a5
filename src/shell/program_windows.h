// The windows the program's entry point creates (creation step 4 of the start-up), in their order:
// the main window, the 3D view window, the associated-information panel, the section window, the
// settings window, the about box, the online page, the measurement-rule tooltip, the sail
// adjustment window, the presentation properties window and the sail chart, each handed to the
// windows that use it. They go in the reverse order, each first taken back from the windows it
// was handed to, and all before the settings are written: the windows store their placements and
// settings as they go.
#pragma once

#include "shell/main_window.h"

#include <QPointer>

#include <memory>

namespace tv {

class TFormPresentationProperties;
class TFormSetupTarvano;
class TFormTNViewerAPropos;
class TFormTNViewerAssociatedInformationPanel;
class TFormTarvanoViewerOnline;
class TFormToolTipGauge;
class TFormTrianguCorrectionFromMRU;
class TFormVisuSection;
class TFormVisuSkeleton;
class VisuSkeletonView;

class ProgramWindows {
public:
    // Creation step 4: the windows made and handed over. Nothing is shown.
    explicit ProgramWindows(MainWindowOptions p_options);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Step 5: the main window's PostCreate (the 3D view docked, the start file's timer started),
    // then the sail adjustment window bound to the main window's measurement rules.
    void PostCreate();

    TFormTarvanoProjectViewer& GetMainWindow() { return *f_mainWindow; }
    TFormVisuSkeleton& GetVisuSkeleton() { return *f_visuSkeleton; }
    VisuSkeletonView& GetView() { return *f_view; }
    TFormVisuSection& GetSectionWindow() { return *f_sectionWindow; }
    TFormToolTipGauge& GetToolTipGauge() { return *f_toolTipGauge; }

private:
    std::unique_ptr<TFormTarvanoProjectViewer> f_mainWindow;
    // Docked into the main window by PostCreate, and freed with it.
    TFormVisuSkeleton* f_visuSkeleton = nullptr;
    std::unique_ptr<VisuSkeletonView> f_view;
    // The main window may take the panel inside; whichever goes first frees it.
    QPointer<TFormTNViewerAssociatedInformationPanel> f_associatedPanel;
    std::unique_ptr<TFormVisuSection> f_sectionWindow;
    std::unique_ptr<TFormSetupTarvano> f_setupWindow;
    std::unique_ptr<TFormTNViewerAPropos> f_aboutBox;
    std::unique_ptr<TFormTarvanoViewerOnline> f_onlineWindow;
    std::unique_ptr<TFormToolTipGauge> f_toolTipGauge;
    // Kept for the whole run; no command of the viewer shows it.
    std::unique_ptr<TFormTrianguCorrectionFromMRU> f_adjustmentWindow;
    std::unique_ptr<TFormPresentationProperties> f_presentationWindow;
};

} // namespace tv
