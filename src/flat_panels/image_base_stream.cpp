/*
 * Writes the stored fields of a shape to a stream and reads them back, driven by one table of
 * rows. Writing, reading and copying all go through block_rows, so the three agree on the fields
 * and their order, and a version stamp decides which dated groups are in the stream.
 * f_liste_ecriture follows the rows and is handled separately. The rows hold the point counts but
 * not the points in f_items, from which Verifi counts them again.
 */
#include "flat_panels/image_base.h"

#include "foundation/stream_rows.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"

#include <cstdint>
#include <vector>

namespace tv {

namespace {

constexpr int64_t kExtendedBytes = 10;

// The block's layout: reals are 10-byte extended values, the rest as PlainLayout has it.
struct PanelBlockLayout : PlainLayout {
    using PlainLayout::Bytes;
    using PlainLayout::Read;
    using PlainLayout::Write;

    // The stream holds 10 bytes but the member is a float, so digits beyond float precision are
    // lost on reading.
    static void Read(TStream& s, float& v) { v = s.ReadExtended(); }
    static void Write(TStream& s, float v) { s.WriteExtended(v); }
    // The pointer only selects the overload by type; its target is not read.
    static int64_t Bytes(const float*) { return kExtendedBytes; }

    static void Read(TStream& s, t_vect2& v) {
        v[0] = s.ReadExtended();
        v[1] = s.ReadExtended();
    }
    static void Write(TStream& s, const t_vect2& v) {
        s.WriteExtended(v[0]);
        s.WriteExtended(v[1]);
    }
    static int64_t Bytes(const t_vect2*) { return 2 * kExtendedBytes; }

    // Six Int32 values, 24 bytes, with the two middle points last. Read and Write must keep the
    // same order, as nothing in the stream names the values.
    static void Read(TStream& s, t_indice_points_coutures& v) {
        v.point1_bas = s.ReadInt32();
        v.point2_bas = s.ReadInt32();
        v.point1_haut = s.ReadInt32();
        v.point2_haut = s.ReadInt32();
        v.pointmid_bas = s.ReadInt32();
        v.pointmid_haut = s.ReadInt32();
    }
    static void Write(TStream& s, const t_indice_points_coutures& v) {
        s.WriteInt32(v.point1_bas);
        s.WriteInt32(v.point2_bas);
        s.WriteInt32(v.point1_haut);
        s.WriteInt32(v.point2_haut);
        s.WriteInt32(v.pointmid_bas);
        s.WriteInt32(v.pointmid_haut);
    }
    static int64_t Bytes(const t_indice_points_coutures*) { return 6 * 4; }

    static void Read(TStream& s, t_marquage& v) {
        v.texte = read_short_string(s);
        Read(s, v.posiTexte);
        v.widthTexte = s.ReadExtended();
        v.textrot = s.ReadExtended();
        v.car_rota = s.ReadExtended();
    }
    static void Write(TStream& s, const t_marquage& v) {
        write_short_string(s, v.texte);
        Write(s, v.posiTexte);
        s.WriteExtended(v.widthTexte);
        s.WriteExtended(v.textrot);
        s.WriteExtended(v.car_rota);
    }
    // The five reals are the two coordinates of posiTexte, then widthTexte, textrot and car_rota:
    // 50 bytes after the string's fixed size.
    static int64_t Bytes(const t_marquage*) { return kShortStringBytes + 5 * kExtendedBytes; }
};

// Ties a member to this block's layout, so that the table below cannot pick up another size for
// reals by mistake.
template <auto M> StreamField<t_ImageBase> field() {
    return stream_field<M, PanelBlockLayout>();
}

} // namespace

// The order of the rows and of the fields within them is the stream format, so moving one makes
// existing streams unreadable. A new field needs a dated row of its own: in a row_always it would
// be expected in streams written before it existed.
const std::vector<StreamRow<t_ImageBase>>& t_ImageBase::block_rows() {
    // The selected indices: an Int32 count, checked against the bytes left, then the values.
    static const StreamField<t_ImageBase> selection{
        [](TStream& s, t_ImageBase& t) {
            // The list is emptied after the count is read, so the values replace a former
            // selection instead of adding to it. The 4 that closes this entry is the size of the
            // count alone, all that an empty selection takes.
            const int32_t n = s.ReadCount(4);
            t.f_ind_pt_select.vider();
            for (int32_t i = 0; i < n; ++i)
                t.f_ind_pt_select.ajouter(s.ReadInt32());
        },
        [](TStream& s, const t_ImageBase& t) { t.f_ind_pt_select.ecrire_sur_stream(s); },
        [](t_ImageBase& target, const t_ImageBase& source) {
            target.f_ind_pt_select.transfererFrom(source.f_ind_pt_select);
        },
        4};
    using T = t_ImageBase;
    static const std::vector<StreamRow<T>> rows = {
        row_always({field<&T::f_placee>(), field<&T::f_nplacee>()}),
        row_after("23022017", {field<&T::f_nplaceeSym>()}),
        row_always({field<&T::f_ftype>(), field<&T::f_aff_num>(), field<&T::f_aff_pts>(), selection,
                    field<&T::f_points_coutures>(), field<&T::f_origine_RepVoile>(),
                    field<&T::f_angle_RepVoile>(), field<&T::f_identificateur>(), field<&T::f_alias>(),
                    field<&T::f_numero>(), field<&T::f_idDroitFil1>(), field<&T::f_idDroitFil2>(),
                    field<&T::f_idDroitFil3>(), field<&T::f_idDroitFil4>(),
                    field<&T::f_OffsetAngleDroitFil>(), field<&T::f_prefixe>(), field<&T::f_suffixe>(),
                    field<&T::f_racine>(), field<&T::f_quantiteAPlacer>()}),
        row_after("23022017", {field<&T::f_quantiteSymAPlacer>()}),
        row_always({field<&T::f_matiere>(), field<&T::f_LargeurTissu>(), field<&T::f_marquage>(),
                    field<&T::f_indicePosMarquage>(), field<&T::f_indiceDirMarquage>(),
                    field<&T::f_MarquageOk>(), field<&T::f_indicePosMarquage2>(),
                    field<&T::f_indiceDirMarquage2>(), field<&T::f_Marquage2Ok>(), field<&T::f_IsPatch>(),
                    field<&T::f_PanneauZoneRefendue>(), field<&T::f_DoubleRecouLongueur>(),
                    field<&T::f_DoubleRecouLargeur>()}),
        row_after("29012017", {field<&T::f_DoubleRecou2Longueur>(), field<&T::f_DoubleRecou2Largeur>()}),
        row_after("02082017",
                  {field<&T::f_TakeUpValue_Bas_StartPt>(), field<&T::f_TakeUpDistance_Bas_StartPt>(),
                   field<&T::f_TakeUpValue_Haut_StartPt>(), field<&T::f_TakeUpDistance_Haut_StartPt>()}),
        // Dated before the group above, and stored after it.
        row_after("30072017",
                  {field<&T::f_TakeUpValue_Bas_EndPt>(), field<&T::f_TakeUpDistance_Bas_EndPt>(),
                   field<&T::f_TakeUpValue_Haut_EndPt>(), field<&T::f_TakeUpDistance_Haut_EndPt>()}),
        row_after("14032019", {field<&T::f_TakeUpRecouIni_Bas>(), field<&T::f_TakeUpRecouIni_Haut>()}),
        row_always({field<&T::f_unite>(), field<&T::f_NpointsContour>(), field<&T::f_NpointsInterne>()}),
    };
    return rows;
}

void t_ImageBase::ecrireLaizeTostream(TStream& p_stream, const t_chaine8& p_version) const {
    // An older stamp gives the older layout: the groups it leaves out are not written, and their
    // values are missing from the stream.
    write_rows(p_stream, *this, block_rows(), VersionStamp(p_version));
    f_liste_ecriture.ecrire_sur_stream(p_stream, p_version);
}

void t_ImageBase::LireLaizeFromStream(TStream& p_stream, const t_chaine8& p_version) {
    // Read into a fresh shape, whose defaults are the values of the groups the stamp leaves out,
    // and take the values once the whole block was read.
    t_ImageBase read;
    // If reading throws, only the local shape is half filled and this one keeps its former values.
    read_block_into(p_stream, p_version, read);
    take_block_from(read);
}

void t_ImageBase::read_block_into(TStream& p_stream, const t_chaine8& p_version, t_ImageBase& p_fresh) {
    // p_fresh has to hold the defaults on entry, since a group the stamp leaves out is skipped and
    // keeps what was there. The list must be read after the rows, as it was written.
    read_rows(p_stream, p_fresh, block_rows(), VersionStamp(p_version));
    p_fresh.f_liste_ecriture.Lire_Stream(p_stream, p_version);
}

void t_ImageBase::take_block_from(t_ImageBase& p_read) {
    // No stamp is passed here: the fields of skipped groups are copied too, so their defaults
    // replace whatever this shape held before.
    copy_rows(*this, p_read, block_rows());
    f_liste_ecriture.transferer(p_read.f_liste_ecriture);
    invalider();
    // This pointer is in none of the rows, so the one held before the read is dropped rather than
    // kept beside the new values.
    f_RefZoneRefendue = nullptr;
}

} // namespace tv
