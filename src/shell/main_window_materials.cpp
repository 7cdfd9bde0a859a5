// The main window's materials mode: the materials panel, picking materials for the panels of the
// current sail, and the material mapping file saved, loaded and sent.
#include "shell/main_window.h"

#include "boat/bateau.h"
#include "boat/project/materials_mapping.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "foundation/ui/network_exchange.h"
#include "measurement/prise_cotes.h"
#include "online/email.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "settings/tarvano_software.h"
#include "shell/materials_panel.h"
#include "shell/project_files.h"
#include "shell/start_file.h"
#include "shell/view3d_window.h"
#include "surface/groupe_tissu.h"
#include "view/window3d/form_visu_skeleton.h"
#include "zones/arbre_zones.h"
#include "zones/description_panneau.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QToolTip>

#include <exception>
#include <filesystem>

namespace tv {

namespace {

// Gives the panels of the current sail a material group picked in the view, and writes the choices
// to a mapping file that can be saved or mailed. FillMaterialList fills the list and
// f_materialIndexes together, and AssignPickedMaterial goes back through them from the chosen row
// to the group. After a pick the internal patches take the group of their supporting panel.
// Entering the mode stores the drawing flags of the sails and leaving it restores them, because
// RefreshViews draws only the current sail while the mode is on.
constexpr const char* kMailFileName = "mmf.xvm";

// Each internal patch of the zone takes the group of the panel it was cut from; the branches of a
// split zone the same.
void follow_supporting_panels(t_arbre_zones& p_zone) {
    t_listeInfoPanneau& panels = p_zone.Getliste_infosPanneaux();
    t_listeInfoPanneau& patches = p_zone.Getliste_infosPatchesInternes();
    for (int32_t k = 0; k < patches.GetCount(); ++k) {
        // Both start at -1, and a seam that is still negative after the call marks a patch with no
        // panel to follow; it keeps its group.
        int32_t seam = -1;
        int32_t subPatch = -1;
        p_zone.IndicesCorrespondantPatchInterneInduit(k, seam, subPatch);
        if (seam < 0)
            continue;
        const int32_t support = p_zone.get_indicesPanneauxSupport(seam, subPatch);
        // The support index is checked at both ends, because it comes from the seam and not from
        // this panel list.
        if (support >= 0 && support < panels.GetCount())
            patches.get_InfoPanneau(k)->f_GroupeTissu = panels.get_InfoPanneau(support)->f_GroupeTissu;
    }
    // Only a zone with a daughter seam is split, so the recursion ends at the zones without one.
    if (p_zone.Getcouture_fille() != nullptr)
        for (t_arbre_zones* branch : {p_zone.Getbranche_a(), p_zone.Getbranche_b()})
            if (branch != nullptr)
                follow_supporting_panels(*branch);
}

// Whether the order form of the sail's measurement sheet lets the customer choose materials
// (a sail without sheet or order form does).
bool sail_shows_materials(const t_TarvanoViewerProject& p_project, int32_t p_sailIndex) {
    const int32_t sheet = p_project.IndexOfSheetForSail(p_sailIndex);
    if (sheet < 0)
        return true;
    const auto* measured = dynamic_cast<const t_PriseCotesOD*>(p_project.f_sheets.get_PriseCotesOD(sheet));
    return measured == nullptr || measured->SailSpec() == nullptr || measured->SailSpec()->f_ShowMaterials;
}

} // namespace

// Reads the wanted mode from the command's check mark, so a caller sets the mark first and then
// calls this, as EnableMaterials does. The flags are stored or restored only when the mode really
// changes; a repeated call with the same state just places the panel and refreshes.
void TFormTarvanoProjectViewer::TBXItemMaterialsClick() {
    const bool wasOn = f_materialsMode;
    f_materialsMode = f_commands.materials->isChecked();
    f_materialsPanel->setVisible(f_materialsMode);
    t_bateau* boat = GetCurrentBoat();
    if (f_materialsMode && !wasOn) {
        // Stored before the refresh at the end of the method, which overwrites the drawing flag of
        // every sail.
        f_rememberedDrawFlags.clear();
        if (boat != nullptr)
            for (int32_t i = 0; i < boat->Getliste_voiles().GetCount(); ++i) {
                // A missing sail still adds an entry, so entry i stays the flag of sail i.
                const t_VoileSk* sail = boat->Getliste_voiles().get_voileSk(i);
                f_rememberedDrawFlags.push_back(sail == nullptr || sail->GetaDessiner());
            }
        ConfigView3DGroup& view = tarvano_software().GetSettings().f_config.View3D;
        // The setting is switched on here and is not switched off when the mode is left. The view
        // is told only when the value changed.
        if (!view.Selection3DActive) {
            view.Selection3DActive = true;
            if (f_view != nullptr)
                f_view->ApplyViewSettings();
        }
    } else if (!f_materialsMode && wasOn && boat != nullptr) {
        // Only a mode that was entered gives flags back: a project just loaded keeps its own.
        for (int32_t i = 0; i < boat->Getliste_voiles().GetCount(); ++i)
            if (t_VoileSk* sail = boat->Getliste_voiles().get_voileSk(i)) {
                // A sail beyond the stored flags is drawn: with three flags stored, the sail at
                // index 3 gets true.
                const auto index = static_cast<size_t>(i);
                sail->SetaDessiner(index < f_rememberedDrawFlags.size() ? f_rememberedDrawFlags[index]
                                                                        : true);
            }
    }
    if (f_materialsMode) {
        PlaceMaterialsPanel();
        f_materialsPanel->raise();
    }
    // EnableMaterials suspends this, so resetting the mode there redraws nothing by itself.
    if (!f_refreshSuspended)
        RefreshViews();
}

// Stacks the panel under the measurement rules list and, when it is visible, the boat number. With
// the list ending at 60 and a number panel 20 high, the top is 60 + 20 + 4 = 84.
void TFormTarvanoProjectViewer::PlaceMaterialsPanel() {
    int top = f_view != nullptr ? f_view->GetMeasurementRulesListBottom() : 0;
    if (f_boatNumberPanel->isVisible())
        top += f_boatNumberPanel->height() + 4;
    f_materialsPanel->move(4, top);
}

// Sets whether the mode can be entered and whether picks also update the internal patches. The
// mode is off afterwards in either case; if it was on, the drawing flags come back on the way.
void TFormTarvanoProjectViewer::EnableMaterials(bool p_enabled, bool p_editing) {
    // The earlier value is put back instead of false, so a caller that had already suspended the
    // refresh still has it suspended.
    const bool suspended = f_refreshSuspended;
    f_refreshSuspended = true;
    f_commands.materials->setEnabled(p_enabled);
    f_materialEditing = p_editing;
    // The handler reads this mark, so it is cleared before the call. setChecked does not emit
    // triggered, which is why the handler is called directly.
    f_commands.materials->setChecked(false);
    TBXItemMaterialsClick();
    f_refreshSuspended = suspended;
}

// Rebuilds the list and f_materialIndexes side by side, so that row n stands for group
// f_materialIndexes[n]. If a sail has groups A, B and C and only A and C are offered, the indexes
// are 0 and 2, and row 1 leads to group 2. The list stays empty without a boat or a current sail,
// or when the order form hides the materials.
void TFormTarvanoProjectViewer::FillMaterialList() {
    QListWidget& list = *f_materialsPanel->GetListBoxMaterial();
    f_materialIndexes.clear();
    // Read before the clear, which loses the current row.
    const int selected = list.currentRow();
    list.clear();
    t_bateau* boat = GetCurrentBoat();
    const t_listeGroupTissu* groups =
        f_currentSail != nullptr ? f_currentSail->GetListeGroupeTissu() : nullptr;
    if (groups != nullptr && boat != nullptr) {
        const int32_t sailIndex = boat->Getliste_voiles().getIndiceVoile(f_currentSail);
        if (sail_shows_materials(*f_project, sailIndex)) {
            // A sail without an entry in the project's lists is offered all its groups, while an
            // entry that is empty offers none.
            const TStringList* offered =
                sailIndex >= 0 && static_cast<size_t>(sailIndex) < f_project->f_sailMaterialLists.size()
                    ? &f_project->f_sailMaterialLists[static_cast<size_t>(sailIndex)]
                    : nullptr;
            for (int32_t g = 0; g < groups->GetCount(); ++g) {
                const t_groupTissu group = groups->get_GroupTissu(g);
                if (offered != nullptr && offered->IndexOf(group.nom) < 0)
                    continue;
                // Passing the list to the constructor appends the item and makes the list its
                // owner.
                auto* item = new QListWidgetItem(QString::fromStdString(group.nom), &list);
                item->setData(MaterialItemDelegate::kMaterialColourRole, group.couleur);
                f_materialIndexes.push_back(g);
            }
        }
    }
    // The selection returns by row number, and only if the new list still reaches that row.
    if (selected >= 0 && selected < list.count())
        list.setCurrentRow(selected);
    f_materialsPanel->FitToLines();
}

// The result says whether a valid material row was chosen, not whether a panel changed: it is also
// true when the ident is unknown or the panel already has the group. The caller must have checked
// f_currentSail, which is used here without a test.
bool TFormTarvanoProjectViewer::AssignPickedMaterial(const std::string& p_ident) {
    const int line = f_materialsPanel->GetListBoxMaterial()->currentRow();
    // currentRow is -1 when nothing is selected.
    if (line < 0 || static_cast<size_t>(line) >= f_materialIndexes.size())
        return false;
    const t_listeGroupTissu* groups = f_currentSail->GetListeGroupeTissu();
    const int32_t group = f_materialIndexes[static_cast<size_t>(line)];
    // The index dates from the last filling of the list, so it is checked against the groups the
    // sail has now.
    if (groups == nullptr || group >= groups->GetCount())
        return false;
    // The group is compared first, so picking the same material again does not mark the project as
    // modified.
    if (t_infoPanneau* info = f_currentSail->FindPanelInfo(p_ident);
        info != nullptr && info->f_GroupeTissu != groups->get_GroupTissu(group).nom) {
        info->f_GroupeTissu = groups->get_GroupTissu(group).nom;
        // The project stores each panel's material.
        f_modified = true;
    }
    return true;
}

void TFormTarvanoProjectViewer::OnElementPicked(const std::string& p_ident, bool p_redraw) {
    if (f_currentSail == nullptr || !f_materialsMode)
        return;
    if (AssignPickedMaterial(p_ident))
        UpdateInternalPatchMaterials();
    if (p_redraw) {
        // Invalidated before the refresh, so that the view does not reuse a representation built
        // with the old group.
        f_currentSail->invaliderRepresentation3dVSk(false);
        RefreshViews();
    }
}

// Takes the caption from the view if there is one and from pick_caption otherwise, so it works
// before a view exists. p_screen is in global screen coordinates, as QToolTip expects.
void TFormTarvanoProjectViewer::SayWhatWasPicked(const t_element3D& p_element, const std::string& p_anchor,
                                                 QPoint p_screen) {
    std::string text = f_view != nullptr ? f_view->PickCaption(p_element) : pick_caption(p_element);
    if (!p_anchor.empty())
        text += ", anchor " + p_anchor;
    QToolTip::showText(p_screen, QString::fromStdString(text), this);
}

void TFormTarvanoProjectViewer::OnElementsPicked(const TStringList& p_idents, bool p_redraw) {
    if (f_currentSail == nullptr || !f_materialsMode)
        return;
    bool assigned = false;
    // The call stands to the left of ||, so it runs for every ident. The other way round, the
    // first success would skip all that follow.
    for (int i = 0; i < p_idents.GetCount(); ++i)
        assigned = AssignPickedMaterial(p_idents[i]) || assigned;
    // The patches are updated once after the whole selection, since each update walks the entire
    // zone tree.
    if (assigned)
        UpdateInternalPatchMaterials();
    if (p_redraw) {
        f_currentSail->invaliderRepresentation3dVSk(false);
        RefreshViews();
    }
}

// Does nothing unless EnableMaterials was called with p_editing true, or when the sail has no
// cutting plan or zone tree. It starts at the root zone and so covers every branch.
void TFormTarvanoProjectViewer::UpdateInternalPatchMaterials() {
    if (!f_materialEditing || f_currentSail == nullptr)
        return;
    t_plan_de_coupe* plan = f_currentSail->GetPlanDeCoupe();
    if (plan != nullptr && plan->Getarbre_zones() != nullptr)
        follow_supporting_panels(*plan->Getarbre_zones());
}

// Outside materials mode no restriction applies. Inside it an element must be a panel of the
// current sail, the same lookup AssignPickedMaterial uses to find where the group goes.
bool TFormTarvanoProjectViewer::IsElementSelectable(const std::string& p_ident) const {
    if (!f_materialsMode)
        return true;
    if (f_currentSail == nullptr)
        return false;
    return f_currentSail->FindPanelInfo(p_ident) != nullptr;
}

// Writes one mapping for each sail of the boat, pairing panel names with group names. Everything
// is built in memory first and the file is replaced in one step. False means there was no boat,
// and then no file is written.
bool TFormTarvanoProjectViewer::WriteMaterialMapping(const std::string& p_fileName) {
    t_bateau* boat = GetCurrentBoat();
    if (boat == nullptr)
        return false;
    t_MaterialsMappingList mappings;
    for (int32_t i = 0; i < boat->Getliste_voiles().GetCount(); ++i) {
        t_VoileSk* sail = boat->Getliste_voiles().get_voileSk(i);
        if (sail == nullptr)
            continue;
        auto mapping = std::make_unique<t_MaterialMapping>();
        mapping->f_nomVoile = sail->Getidentificateur();
        const t_ListeDescriptionsPanneaux& panels = sail->GetListeDescriptionsPanneaux();
        for (int32_t p = 0; p < panels.GetCount(); ++p) {
            const t_descriptionPanneau& panel = *panels.get_descriptionPanneau(p);
            mapping->ajouterMapping(panel.nomPanneau, panel.groupTissu);
        }
        mappings.ajouter(std::move(mapping));
    }
    TMemoryStream bytes;
    mappings.SaveToStream(bytes);
    write_file_atomically(p_fileName, bytes.Memory(), static_cast<size_t>(bytes.GetSize()));
    return true;
}

void TFormTarvanoProjectViewer::SaveMaterialMappingFile(const std::string& p_fileName) {
    if (GetCurrentBoat() == nullptr)
        return;
    // Both material dialogs take their starting folder from this path the next time.
    tarvano_software().GetSettings().f_config.Paths.LastOpenedFile = p_fileName;
    WriteMaterialMapping(p_fileName);
}

void TFormTarvanoProjectViewer::TBXLinkLoadMaterialSelectionClick() {
    if (f_loadingBlocked)
        return;
    // A reference into the settings: the path made below for an empty value is stored there too. A
    // program at "/opt/viewer" gives "/opt/viewer.xvm".
    std::string& last = tarvano_software().GetSettings().f_config.Paths.LastOpenedFile;
    if (last.empty()) {
        const std::string executable = f_options.executable.empty()
                                           ? QCoreApplication::applicationFilePath().toStdString()
                                           : f_options.executable;
        last = std::filesystem::path(executable).replace_extension(".xvm").string();
    }
    const std::string chosen = f_materialFileChooser(false, "Load material file...",
                                                     file_dialog_folder(last, f_options.programFolder),
                                                     "Material file (*.XVM) (*.xvm)");
    // A cancelled dialog gives an empty name. A file with another extension is ignored without a
    // message.
    if (!chosen.empty() && lower_extension(chosen) == ".xvm")
        LoadMaterialMappingFile(chosen);
}

void TFormTarvanoProjectViewer::TBXLinkSaveMaterialSelectionClick() {
    const std::string chosen = f_materialFileChooser(
        true, "Save material map",
        file_dialog_folder(tarvano_software().GetSettings().f_config.Paths.LastOpenedFile,
                           f_options.programFolder),
        "xvm file (*.xvm)");
    if (chosen.empty())
        return;
    // The last extension is replaced or added: "map" and "map.txt" both become "map.xvm", and the
    // message below shows this final name.
    const std::string fileName = std::filesystem::path(chosen).replace_extension(".xvm").string();
    SaveMaterialMappingFile(fileName);
    if (f_project) {
        if (f_project->f_designerEmail.empty())
            ShowMessage("Please send this file to your designer: \r\n" + fileName);
        else
            ShowMessage("Please send this file to your designer (" + f_project->f_designerEmail + "):\r\n" +
                        fileName);
    }
}

void TFormTarvanoProjectViewer::TBXItemEmailMaterialClick() {
    if (!f_project)
        return;
    ScopedBusy busy;
    const t_configRecord& settings = tarvano_software().GetSettings().f_config;
    // The mail program reads the attachment after xdg-email has returned, maybe after this
    // program has ended: it stays in the run's private folder, which goes at the end of the run
    // (or, after a crash, at the next start).
    const std::string folder = f_runFolder.Path();
    // Without a run folder the name stays empty, which skips the writing and leads to the "retry"
    // message.
    const std::string fileName = folder.empty() ? std::string() : join_path(folder, kMailFileName);
    try {
        if (!fileName.empty())
            WriteMaterialMapping(fileName);
        std::error_code error;
        // The file itself is tested, because WriteMaterialMapping writes none without a boat. The
        // error argument keeps the test from throwing.
        if (fileName.empty() || !std::filesystem::is_regular_file(fileName, error)) {
            ShowMessage("retry");
        } else {
            TStringList attachments;
            attachments.Add(fileName);
            // The SMTP transfer runs on a worker while the window paints, and can be cancelled.
            NetworkExchange exchange(this);
            exchange.SetTexts("Email", "Sending the e-mail...");
            // The last argument decides how the transfer runs: it is handed the transfer, runs it
            // inside the exchange with that exchange's cancel check, and returns its result.
            send_email_by_settings(
                settings.EmailSettings, f_project->f_designerEmail, "Tarvano viewer material mapping",
                "XVK file:\r\n" + f_currentFileName + "\r\n\r\nAdd your comments...", attachments,
                [&exchange](const std::function<int32_t(const CancelCheck&)>& p_transfer) {
                    return exchange.Run([&](const ExchangeContext& p_context) {
                        return p_transfer(p_context.GetCancelCheck());
                    });
                });
        }
    } catch (const EExchangeCancelled&) {
        // Nothing was sent and nothing is told.
    } catch (const std::exception& e) {
        // A failure while writing the file ends here as well as one while sending, since both are
        // inside the try.
        ShowMessage(e.what());
    }
}

} // namespace tv
