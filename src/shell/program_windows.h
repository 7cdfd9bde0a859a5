// The windows the program's entry point creates (creation step 4 of the start-up), in their order:
// the main window, the 3D view window, the associated-information panel, the section window, the
// settings window, the about box, the online page, the measurement-rule tooltip, the sail
// adjustment window, the presentation properties window and the sail chart, each handed to the
// windows that use it. They all go before the settings are written: the windows store their
// placements and settings as they go.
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

// A window that another window may take inside as its child: freed here while it still exists, so
// that one taken inside and freed with its new parent is not freed twice.
template <class TWindow> class AdoptableWindow {
public:
    AdoptableWindow() = default;
    ~AdoptableWindow() { delete f_window.data(); }
    AdoptableWindow(const AdoptableWindow&) = delete;
    AdoptableWindow& operator=(const AdoptableWindow&) = delete;

    // Holds p_window, freeing the window held before.
    void Reset(TWindow* p_window) {
        delete f_window.data();
        f_window = p_window;
    }
    TWindow* Get() const { return f_window.data(); }

private:
    QPointer<TWindow> f_window;
};

// The 3D view's secondary windows (the sail chart among them), made on demand and freed together
// when this goes.
class SecondaryWindows {
public:
    SecondaryWindows() = default;
    ~SecondaryWindows();
    SecondaryWindows(const SecondaryWindows&) = delete;
    SecondaryWindows& operator=(const SecondaryWindows&) = delete;
};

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
    TFormVisuSkeleton& GetVisuSkeleton();
    VisuSkeletonView& GetView() { return *f_view; }
    TFormVisuSection& GetSectionWindow() { return *f_sectionWindow; }
    TFormToolTipGauge& GetToolTipGauge() { return *f_toolTipGauge; }

private:
    // The members go in the reverse order of their declaration. The windows that borrow another
    // (the main window, the 3D view window) hold it by a guarded pointer and forget it by
    // themselves when it goes; what the order must still give:
    // - the main window's own destruction lets go of the 3D view through the view's wrapper, which
    //   therefore goes after it, last;
    // - the 3D view window goes with the main window it was docked into; one never docked goes
    //   after it;
    // - the main window frees the project, so every window that shows a part of it goes first:
    //   the section window gives back what it lent the sails while they still exist;
    // - the others go in the reverse order of their making; the secondary windows, made on
    //   demand, go just before the main window, once the windows that show them have gone.
    std::unique_ptr<VisuSkeletonView> f_view;
    AdoptableWindow<TFormVisuSkeleton> f_visuSkeleton;
    std::unique_ptr<TFormTarvanoProjectViewer> f_mainWindow;
    SecondaryWindows f_secondaryWindows;
    // The main window may take the panel inside.
    AdoptableWindow<TFormTNViewerAssociatedInformationPanel> f_associatedPanel;
    std::unique_ptr<TFormVisuSection> f_sectionWindow;
    std::unique_ptr<TFormSetupTarvano> f_setupWindow;
    std::unique_ptr<TFormTNViewerAPropos> f_aboutBox;
    std::unique_ptr<TFormTarvanoViewerOnline> f_onlineWindow;
    std::unique_ptr<TFormToolTipGauge> f_toolTipGauge;
    // Kept for the whole run on the main window's engine; no command of the viewer shows it. It
    // writes its configurations file and placement as it goes.
    std::unique_ptr<TFormTrianguCorrectionFromMRU> f_adjustmentWindow;
    std::unique_ptr<TFormPresentationProperties> f_presentationWindow;
};

} // namespace tv
