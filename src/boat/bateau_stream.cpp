// The boat list, the boats and their sail entries inside a project stream.
#include "boat/bateau.h"

#include "boat/positioning/tri_cordes.h"
#include "boat/sail/voile_design_io.h"
#include "boat/sail/voile_sk.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "scene/des_reader.h"
#include "scene/elt3d_complexe.h"

#include <string>

namespace tv {

namespace {

// The least an entry takes: two short strings, the design's count, the native positioning's
// identifier and its lines' count, the index and the model name.
constexpr int64_t kOctetsMinEntree =
    2 * kShortStringBytes + 8 + kShortStringBytes + 8 + 4 + kShortStringBytes;
// The least a boat takes: its entry count and its rig lines' count.
constexpr int64_t kOctetsMinBateau = 4 + 8;

constexpr std::string_view kMessageDesignInvalide = "Problem during file loading, the file may be invalid";

// Compares count, order and text, stopping at the first difference; two empty lists are the same.
// WriteToStream of the boat uses it to learn whether the rig still writes as it did after its
// reading.
bool same_lines(const TStringList& p_a, const TStringList& p_b) {
    if (p_a.GetCount() != p_b.GetCount())
        return false;
    for (int i = 0; i < p_a.GetCount(); ++i)
        if (p_a[i] != p_b[i])
            return false;
    return true;
}

} // namespace

// ---- sail entry ---------------------------------------------------------------------------------

void t_elt_listeVoiles::LoadELVFromStream(TStream& p_stream, const t_chaine8& p_version,
                                          const TStringList* p_longueursLattesCalibrees, t_element3D* p_Scene,
                                          bool p_designGarde) {
    // An entry can be read into more than once, so what an earlier reading left is dropped first.
    // The attachment settings have to go back to 0 here because a stream of an older version does
    // not hold them, and f_conserve because a design kept from before would otherwise stay beside
    // the new sail. The index and the model name need no reset: they are read in every version.
    f_listeEtatsUndo.clear();
    VoileSk.reset();
    TriNative.reset();
    AttachmentsMode = 0;
    AttachmentsFixedPoint = 0;
    AttachmentsOrientationPoint = 0;
    f_conserve = t_donneesConservees{};
    const VersionStamp version(p_version);

    const std::string nomFichier = read_short_string(p_stream);
    const std::string identificateur = read_short_string(p_stream);
    const int64_t taille = p_stream.ReadInt64();
    // The size is checked before it is used as a byte count. Zero passes and gives an empty
    // design, which goes to the loader like any other.
    if (taille < 0)
        throw EReadError("A sail design of a negative size cannot be read.");
    // The whole design is taken out of the stream before it is interpreted, so the stream stands
    // at the next field even when the design does not load, and the rest of the entry can still be
    // read.
    std::vector<uint8_t> design = p_stream.ReadBytes(taille);

    std::unique_ptr<t_VoileSk> voile;
    if (!p_designGarde) {
        voile = std::make_unique<t_VoileSk>();
        voile->Setfilename(nomFichier);
        voile->Setidentificateur(identificateur);
        if (p_longueursLattesCalibrees)
            voile->InitialiseLongueurLattesCalibreesFromStringList(*p_longueursLattesCalibrees);
        // A design that fails to load does not end the reading: the sail begun is dropped, the
        // user is told, and the branch below keeps the bytes.
        if (!charger_design_voile(*voile, design)) {
            voile.reset();
            ShowMessage(std::string(kMessageDesignInvalide));
        }
    }
    // From here the entry has either its sail or a kept design, not both. WriteToStream relies on
    // this to find something to write. With p_designGarde the second branch is taken without a
    // message.
    if (voile) {
        VoileSk = std::move(voile);
    } else {
        f_conserve.designConserve = true;
        f_conserve.nomFichier = nomFichier;
        f_conserve.identificateur = identificateur;
        f_conserve.design = std::move(design);
    }

    // WriteToStream makes the same test, and the two must stay alike: these settings take 12
    // bytes, and reading them where they were not written would shift every field after them. When
    // they are absent the three stay at 0.
    if (version_is_after(VersionDate("02032008"), version)) {
        AttachmentsMode = p_stream.ReadInt32();
        AttachmentsFixedPoint = p_stream.ReadInt32();
        AttachmentsOrientationPoint = p_stream.ReadInt32();
    }
    // The flag is kept in f_conserve too, so that an entry without a sail can write it back. In a
    // stream without this byte the kept flag stays true and the sail's own is left as its design
    // gave it.
    if (version_is_after(VersionDate("29072009"), version)) {
        const bool aDessiner = p_stream.ReadUInt8() != 0;
        if (VoileSk)
            VoileSk->SetaDessiner(aDessiner);
        f_conserve.aDessiner = aDessiner;
    }

    const std::string identNative = read_short_string(p_stream);
    TStringList lignes;
    read_strings_from_stream(lignes, p_stream);
    t_elt3d_complexe temporaire;
    // The lines are built into a composite that lives only until the end of this method, so the
    // element wanted has to be taken out of it before then.
    ReadDesScene("", &lignes, temporaire, nullptr, nullptr, nullptr, "");
    t_element3D* trouve = nullptr;
    // Asks each top element in turn and stops at the first one that finds the identifier.
    for (int32_t i = 0; i < temporaire.Getelements().GetCount() && !trouve; ++i)
        trouve = temporaire.Getelements().get_element(i)->trouve_element(identNative, false);
    // The cast gives null both when nothing was found and when the element found is of another
    // kind; in both cases the lines themselves are kept instead.
    if (dynamic_cast<t_tri_Cordes*>(trouve)) {
        // Takes the element out of the temporary composite together with its ownership; left
        // inside, it would be freed with the composite while TriNative still pointed at it. The
        // static cast rests on the dynamic one just made.
        std::unique_ptr<t_element3D> native = temporaire.retirer_element_global(trouve);
        TriNative.reset(static_cast<t_tri_Cordes*>(native.release()));
        if (p_Scene)
            TriNative->reassigne_scene(p_Scene);
    } else {
        f_conserve.nativeConservee = true;
        f_conserve.identNative = identNative;
        f_conserve.lignesNative = lignes;
    }

    // Stored as read, without a range check: it counts in the positionings of the rig read with
    // this entry, whose lines come later in the stream. IntegrerEntrees turns it into an index of
    // the whole rig.
    indiceTriBateau = p_stream.ReadInt32();
    NomModele = read_short_string(p_stream);
}

void t_elt_listeVoiles::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                      const std::string& p_destPath, std::string_view p_versionTvk,
                                      bool p_includeHiddenMeshes) const {
    // Both checks come before the first byte is written. An entry just constructed, with neither
    // objects nor kept data, is refused here.
    if (!VoileSk && !f_conserve.designConserve)
        throw EWriteError("A sail entry without its sail cannot be written.");
    if (!TriNative && !f_conserve.nativeConservee)
        throw EWriteError("A sail entry without its native positioning cannot be written.");
    const VersionStamp version(p_version);
    if (VoileSk) {
        write_short_string(p_stream, VoileSk->Getfilename());
        write_short_string(p_stream, VoileSk->Getidentificateur());
        // The design goes to memory first because its size has to stand before its bytes in the
        // stream.
        TMemoryStream design;
        if (!ecrire_design_voile(*VoileSk, design, p_versionTvk))
            throw EWriteError("The design of the sail \"" + VoileSk->Getidentificateur() +
                              "\" cannot be written.");
        p_stream.WriteInt64(design.GetSize());
        p_stream.WriteBuffer(design.Memory(), design.GetSize());
    } else {
        // Same layout as for a loaded sail, with the bytes exactly as they were read, so a reader
        // cannot tell the two cases apart.
        write_short_string(p_stream, f_conserve.nomFichier);
        write_short_string(p_stream, f_conserve.identificateur);
        p_stream.WriteInt64(static_cast<int64_t>(f_conserve.design.size()));
        p_stream.WriteBuffer(f_conserve.design.data(), static_cast<int64_t>(f_conserve.design.size()));
    }
    if (version_is_after(VersionDate("02032008"), version)) {
        p_stream.WriteInt32(AttachmentsMode);
        p_stream.WriteInt32(AttachmentsFixedPoint);
        p_stream.WriteInt32(AttachmentsOrientationPoint);
    }
    if (version_is_after(VersionDate("29072009"), version))
        p_stream.WriteUInt8(VoileSk ? VoileSk->GetaDessiner() : f_conserve.aDessiner);
    if (TriNative) {
        write_short_string(p_stream, TriNative->Getidentificateur());
        TStringList lignes;
        TriNative->Ecrire_DansStringList(lignes, p_destPath, nullptr, false, p_includeHiddenMeshes);
        write_strings_to_stream(lignes, p_stream);
    } else {
        write_short_string(p_stream, f_conserve.identNative);
        write_strings_to_stream(f_conserve.lignesNative, p_stream);
    }
    p_stream.WriteInt32(indiceTriBateau);
    write_short_string(p_stream, NomModele);
}

// ---- boat ---------------------------------------------------------------------------------------

void t_bateau::LoadBoatFromStream(TStream& p_stream, const t_chaine8& p_version,
                                  const TStringList* p_longueursLattesCalibrees,
                                  const std::string& p_SourceFilename, bool p_AjouterAuBateauExistant,
                                  bool p_AjouterDansNouveauRepere) {
    if (!p_AjouterAuBateauExistant)
        ViderVoiles();
    // The least size of an entry is four short strings and 20 bytes. The attachment settings and
    // the display flag are not counted, since older versions lack them.
    const int32_t nombre = p_stream.ReadCount(kOctetsMinEntree);
    // The entries wait here until all of them and the rig lines are read; a throw on the way frees
    // them and adds none to the boat.
    std::vector<std::unique_ptr<t_elt_listeVoiles>> entrees;
    // The percentage counts entries already done: with 4 entries it reports 0, 25, 50 and 75.
    for (int32_t i = 0; i < nombre; ++i) {
        // Inside a step of the caller's. A reading cancelled ends as a file that does not read:
        // the caller, which asks progress_cancelled, keeps what it had.
        if (progress_depth() > 0 &&
            !report_progress("Reading the sails, " + std::to_string(i + 1) + " of " + std::to_string(nombre),
                             i * 100 / nombre))
            throw EReadError("The reading was cancelled.");
        auto entree = std::make_unique<t_elt_listeVoiles>();
        entree->LoadELVFromStream(p_stream, p_version, p_longueursLattesCalibrees, f_rig.get(),
                                  f_designsVoilesGardes);
        entrees.push_back(std::move(entree));
    }
    TStringList lignes;
    read_strings_from_stream(lignes, p_stream);
    IntegrerEntrees(std::move(entrees), lignes, p_SourceFilename, p_AjouterAuBateauExistant,
                    p_AjouterDansNouveauRepere);
}

void t_bateau::IntegrerBateauLu(t_bateau& p_lu, const std::string& p_SourceFilename,
                                bool p_AjouterAuBateauExistant, bool p_AjouterDansNouveauRepere) {
    if (!p_AjouterAuBateauExistant)
        ViderVoiles();
    // The rig is built anew here from the lines p_lu was read from, not moved over. The indexes of
    // its entries fit these lines because p_lu, read without either flag, lists the positionings
    // of that rig alone. Afterwards p_lu has no entries left.
    const TStringList lignes = p_lu.f_lignesRigLues;
    IntegrerEntrees(p_lu.f_liste_voiles.extraire_tout(), lignes, p_SourceFilename, p_AjouterAuBateauExistant,
                    p_AjouterDansNouveauRepere);
}

void t_bateau::IntegrerEntrees(std::vector<std::unique_ptr<t_elt_listeVoiles>> p_entrees,
                               const TStringList& p_lignes, const std::string& p_SourceFilename,
                               bool p_AjouterAuBateauExistant, bool p_AjouterDansNouveauRepere) {
    // The new entries are appended, so entry i of those read stands at premier + i: with 3 sails
    // present, the first one read gets index 3.
    const int32_t premier = f_liste_voiles.GetCount();
    // The index each entry gives, into the positionings of the rig read with it.
    std::vector<int32_t> indicesLus;
    for (auto& entree : p_entrees) {
        indicesLus.push_back(entree->indiceTriBateau);
        // Until its rig is read, the entry points at nothing.
        entree->indiceTriBateau = -1;
        // Entries taken from another boat still belong to the scene of that boat's rig. A native
        // positioning that was not found is null and has no scene to change.
        if (entree->TriNative)
            entree->TriNative->reassigne_scene(f_rig.get());
        AjouterVoile(std::move(entree));
    }
    // Each index names a positioning of the rig read with it, in the boat's kind order over that
    // rig alone; the entry follows that element to its place in the whole rig.
    const std::vector<t_triangulation*> propres = InitialiserRig(
        &p_lignes, "Rig", p_SourceFilename, p_AjouterAuBateauExistant, p_AjouterDansNouveauRepere);
    // Example: the lines describe [C, D] and the whole rig now lists [A, C, B, D]. An entry read
    // with index 1 means D and gets 3. An index outside the rig read, such as -1 or 2 here,
    // becomes -1, and the sail sits on its own.
    for (size_t i = 0; i < indicesLus.size(); ++i) {
        const int32_t indiceLu = indicesLus[i];
        int32_t indice = -1;
        if (indiceLu >= 0 && indiceLu < static_cast<int32_t>(propres.size()))
            indice = IndiceTriangu(propres[static_cast<size_t>(indiceLu)]);
        f_liste_voiles.set_indiceTriBateau(premier + static_cast<int32_t>(i), indice);
    }
}

void t_bateau::WriteToStream(TStream& p_stream, const t_chaine8& p_version, const std::string& p_destPath,
                             std::string_view p_versionTvk, bool p_includeHiddenMeshes) {
    p_stream.WriteInt32(f_liste_voiles.GetCount());
    for (int32_t i = 0; i < f_liste_voiles.GetCount(); ++i)
        f_liste_voiles.get_element(i)->WriteToStream(p_stream, p_version, p_destPath, p_versionTvk,
                                                     p_includeHiddenMeshes);
    TStringList lignes;
    // The comparison uses fixed arguments, so the destination path and the hidden meshes of this
    // writing cannot pass for a change of the rig. While nothing has changed, the lines read go
    // back as they were, with the elements the reader skipped.
    if (f_lignesRigLuesValides && same_lines(LignesRig("", false), f_lignesRigApresLecture)) {
        lignes = f_lignesRigLues;
    } else {
        lignes = LignesRig(p_destPath, p_includeHiddenMeshes);
        // Skipped elements exist only in the lines read, so writing the rig from its own elements
        // leaves them out; the user is told how many.
        if (f_elementsRigSautes > 0)
            ShowMessage(
                "Warning: " + std::to_string(f_elementsRigSautes) +
                " rig element(s) of a kind this program does not know were read and are not written.");
        // A rig without elements is written as an empty block, not as a list of no lines.
        if (lignes.GetCount() == 0) {
            lignes.Add("{");
            lignes.Add("}");
        }
    }
    write_strings_to_stream(lignes, p_stream);
}

// ---- boat list ----------------------------------------------------------------------------------

void t_liste_bateaux::LoadListBoatFromStream(TStream& p_stream, const t_chaine8& p_version,
                                             const TStringList* p_longueursLattesCalibrees,
                                             const std::string& p_SourceFilename,
                                             bool p_AjouterAuBateauExistant,
                                             bool p_AjouterDansNouveauRepere) {
    const int32_t nombre = p_stream.ReadCount(kOctetsMinBateau);
    for (int32_t i = 0; i < nombre; ++i) {
        // Here i equals the count, so the boat appended becomes boat i. A boat already in the list
        // is read into in place, which lets p_AjouterAuBateauExistant keep its sails.
        if (i >= GetCount())
            ajouter(std::make_unique<t_bateau>());
        get_bateau(i)->LoadBoatFromStream(p_stream, p_version, p_longueursLattesCalibrees, p_SourceFilename,
                                          p_AjouterAuBateauExistant, p_AjouterDansNouveauRepere);
    }
    // Removed from the end, so the indexes of the boats read do not move: with 3 boats in the list
    // and 1 read, boat 2 goes, then boat 1. A count of 0 empties the list.
    while (GetCount() > nombre)
        supprimer(GetCount() - 1);
}

void t_liste_bateaux::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                    const std::string& p_destPath, std::string_view p_versionTvk,
                                    bool p_includeHiddenMeshes) {
    p_stream.WriteInt32(GetCount());
    for (const auto& bateau : f_elements)
        bateau->WriteToStream(p_stream, p_version, p_destPath, p_versionTvk, p_includeHiddenMeshes);
}

} // namespace tv
