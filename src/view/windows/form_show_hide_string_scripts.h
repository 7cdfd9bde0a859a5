// The string-script list: every string-sail (fibre or tape) script of a sail, with a check box
// that shows or hides the script in the 3D view and a colour square of its fibre colour. A click
// on the column header shows all scripts, or hides all when all are shown.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <vector>

class QShowEvent;
class QTreeWidget;

namespace tv {

class t_VoileSk;

class TFormShowHideStringScripts : public QWidget {
public:
    explicit TFormShowHideStringScripts(QWidget* p_parent = nullptr);
    ~TFormShowHideStringScripts() override;
    TFormShowHideStringScripts(const TFormShowHideStringScripts&) = delete;
    TFormShowHideStringScripts& operator=(const TFormShowHideStringScripts&) = delete;

    // The sail whose scripts are listed (not owned; nil for none). The list follows at MAJ.
    void SetVoileSk(t_VoileSk* p_voileSk) { f_voileSk = p_voileSk; }
    t_VoileSk* GetVoileSk() const { return f_voileSk; }
    // Lists the sail's scripts again: "1001 - " and the first script's identifier, and so on.
    void MAJ();

    // The handlers: the check marks copied into the scripts that differ, and the column's
    // "all shown" toggle. Each asks the 3D view to redraw the current sail when it changed it.
    void ListViewScriptsClick();
    void ListViewScriptsColumnClick();

    bool f_interfaceConnected = true;

    // ---- controls, by their names ----
    QTreeWidget* GetListViewScripts() const { return f_listViewScripts; }
    // The two column pictures (some shown, all shown), then one colour square per script.
    const std::vector<QPixmap>& GetImageList() const { return f_imageList; }

protected:
    void showEvent(QShowEvent* p_event) override;

private:
    // The column's caption and picture from the check marks.
    void UpdateColumn();
    void RedrawCurrentSail();

    t_VoileSk* f_voileSk = nullptr;
    QTreeWidget* f_listViewScripts = nullptr;
    std::vector<QPixmap> f_imageList;
};

} // namespace tv
