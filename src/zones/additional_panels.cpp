// The additional panels: their records, shapes, quantities and stream.
#include "zones/additional_panels.h"

#include "foundation/tolerances.h"
#include "foundation/version_stream.h"
#include "platform/codecs.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"

#include <cmath>
#include <numbers>

namespace tv {

namespace {

// Bytes a stored polygon needs at least: its count.
constexpr int64_t kPolygonMinBytes = 4;
// A stored point: x and y as 32-bit floats.
constexpr int64_t kPointBytes = 8;
// A stored lettering mark: text, five floats, the centring byte.
constexpr int64_t kLetteringBytes = kShortStringBytes + 5 * 4 + 1;
// An attachment after the first: six numbers and the curve identifier at least.
constexpr int64_t kAttachmentMinBytes = 6 * 4 + 4 + kShortStringBytes;
// Segments of the generated ellipse: one per degree.
constexpr double kEllipseStep = 0.017453;

// The count comes first, then x and y of each point, so an empty polygon is its count alone, the
// kPolygonMinBytes case. read_polygon takes the same order, and a change to one needs the same
// change in the other.
void write_polygon(TStream& p_stream, const t_liste_vect2& p_poly) {
    p_stream.WriteInt32(p_poly.GetCount());
    for (const t_vect2& p : p_poly.Elements()) {
        p_stream.WriteSingle(p[0]);
        p_stream.WriteSingle(p[1]);
    }
}

void read_polygon(TStream& p_stream, t_liste_vect2& pv_poly) {
    // The size passed to ReadCount has to stay the least that one stored item takes, so a new
    // point format means a new kPointBytes as well.
    const int32_t n = p_stream.ReadCount(kPointBytes);
    std::vector<t_vect2> points(static_cast<size_t>(n));
    // The points are read into a local vector before the polygon is touched: when a read raises,
    // pv_poly still has its former outline.
    for (t_vect2& p : points) {
        p[0] = p_stream.ReadSingle();
        p[1] = p_stream.ReadSingle();
    }
    pv_poly.vider();
    auto edit = pv_poly.Edit();
    edit.Points() = std::move(points);
}

void write_polygons(TStream& p_stream, const t_liste_polygone_2d& p_liste) {
    p_stream.WriteInt32(p_liste.GetCount());
    for (int32_t i = 0; i < p_liste.GetCount(); ++i) {
        const t_polygone_2d* poly = p_liste.get_element(i);
        // A null entry is stored as a polygon without points, so the number of records still
        // agrees with the count written above. It reads back as an empty polygon, not as null.
        if (poly != nullptr)
            write_polygon(p_stream, *poly);
        else
            p_stream.WriteInt32(0);
    }
}

void read_polygons(TStream& p_stream, t_liste_polygone_2d& pv_liste) {
    const int32_t n = p_stream.ReadCount(kPolygonMinBytes);
    // The polygons gather in a local list and reach pv_liste only when the last one has been read,
    // so a read that raises leaves the caller's list as it was.
    t_liste_polygone_2d lues;
    for (int32_t i = 0; i < n; ++i) {
        auto poly = std::make_unique<t_polygone_2d>();
        read_polygon(p_stream, *poly);
        lues.Ajouter(std::move(poly));
    }
    pv_liste.transfererFrom(lues);
}

// After its text each mark has five floats and one Boolean, 21 bytes, which is what
// kLetteringBytes adds to the string. The field order is the stored format that read_lettering
// repeats.
void write_lettering(TStream& p_stream, const t_liste_ecriture& p_liste) {
    p_stream.WriteInt32(p_liste.GetCount());
    for (int32_t i = 0; i < p_liste.GetCount(); ++i) {
        const t_ecriture e = p_liste.get_ecriture(i);
        write_short_string(p_stream, e.E_texte);
        p_stream.WriteSingle(e.E_position[0]);
        p_stream.WriteSingle(e.E_position[1]);
        p_stream.WriteSingle(e.E_angleRad);
        p_stream.WriteSingle(e.E_hauteur);
        p_stream.WriteSingle(e.E_facteur_largeur);
        p_stream.WriteBoolean(e.E_centreSurPosition);
    }
}

void read_lettering(TStream& p_stream, t_liste_ecriture& pv_liste) {
    const int32_t n = p_stream.ReadCount(kLetteringBytes);
    // The marks go straight into the caller's list, unlike the polygons in read_polygons: a read
    // that raises midway leaves the marks read up to then.
    pv_liste.vider();
    for (int32_t i = 0; i < n; ++i) {
        t_ecriture e;
        e.E_texte = read_short_string(p_stream);
        e.E_position[0] = p_stream.ReadSingle();
        e.E_position[1] = p_stream.ReadSingle();
        e.E_angleRad = p_stream.ReadSingle();
        e.E_hauteur = p_stream.ReadSingle();
        e.E_facteur_largeur = p_stream.ReadSingle();
        e.E_centreSurPosition = p_stream.ReadBoolean();
        pv_liste.Ajouter(e);
    }
}

// One attachment, each group of values present when the stamp is later than its date (the
// attachments after the first are only stored under stamps later than all but the last date).
void write_attachment(TStream& p_stream, const t_additionalPanelAttachmentInfo& p_a, const VersionStamp& v) {
    // The groups stand in the order of their dates, so a later stamp only lengthens the record: 16
    // bytes with this group, 24 with the offsets, 28 with the sub-index, then the texts. A new
    // value belongs in a new group at the end under a later date; changing an existing group would
    // make stored records unreadable.
    if (v.IsAfter("26052022")) {
        p_stream.WriteInt32(p_a.f_AttachToType);
        p_stream.WriteInt32(p_a.f_AttachToIndex);
        p_stream.WriteSingle(p_a.f_AttachToRelativePos);
        p_stream.WriteSingle(p_a.f_AttachToRelativeAngle);
    }
    if (v.IsAfter("29052022")) {
        p_stream.WriteSingle(p_a.f_AttachToOffsetX);
        p_stream.WriteSingle(p_a.f_AttachToOffsetY);
    }
    if (v.IsAfter("30052022"))
        p_stream.WriteInt32(p_a.f_AttachToSubIndex);
    if (v.IsAfter("14062022"))
        write_short_string(p_stream, p_a.f_AttachToCurveID);
    if (v.IsAfter("19032024")) {
        write_short_string(p_stream, p_a.f_VariableRelativePos);
        write_short_string(p_stream, p_a.f_VariableRelativeAngle);
        write_short_string(p_stream, p_a.f_VariableOffsetX);
        write_short_string(p_stream, p_a.f_VariableOffsetY);
    }
}

// Mirrors write_attachment group by group. Values whose group the stamp does not reach keep what
// pv_a held before, so the caller passes a freshly made record to get defaults there.
void read_attachment(TStream& p_stream, t_additionalPanelAttachmentInfo& pv_a, const VersionStamp& v) {
    if (v.IsAfter("26052022")) {
        pv_a.f_AttachToType = p_stream.ReadInt32();
        pv_a.f_AttachToIndex = p_stream.ReadInt32();
        pv_a.f_AttachToRelativePos = p_stream.ReadSingle();
        pv_a.f_AttachToRelativeAngle = p_stream.ReadSingle();
    }
    if (v.IsAfter("29052022")) {
        pv_a.f_AttachToOffsetX = p_stream.ReadSingle();
        pv_a.f_AttachToOffsetY = p_stream.ReadSingle();
    }
    if (v.IsAfter("30052022"))
        pv_a.f_AttachToSubIndex = p_stream.ReadInt32();
    if (v.IsAfter("14062022"))
        pv_a.f_AttachToCurveID = read_short_string(p_stream);
    // These four texts are not counted in kAttachmentMinBytes, because a stamp can be late enough
    // for several attachments and still too early for this group.
    if (v.IsAfter("19032024")) {
        pv_a.f_VariableRelativePos = read_short_string(p_stream);
        pv_a.f_VariableRelativeAngle = read_short_string(p_stream);
        pv_a.f_VariableOffsetX = read_short_string(p_stream);
        pv_a.f_VariableOffsetY = read_short_string(p_stream);
    }
}

void set_outline(t_polygone_2d& pv_poly, std::vector<t_vect2> p_points) {
    pv_poly.vider();
    auto edit = pv_poly.Edit();
    edit.Points() = std::move(p_points);
}

} // namespace

// ---- attachments -------------------------------------------------------------------------------

std::unique_ptr<t_additionalPanelAttachmentInfo> t_additionalPanelAttachmentInfo::create() {
    return std::make_unique<t_additionalPanelAttachmentInfo>();
}

std::unique_ptr<t_additionalPanelAttachmentInfo>
t_additionalPanelAttachmentInfo::copie(const t_additionalPanelAttachmentInfo& p_source) {
    auto copy = create();
    copy->TransfererFrom(p_source);
    return copy;
}

void t_additionalPanelAttachmentInfo::RAZ() {
    // Copying a newly constructed record keeps the default values in one place, the type's own
    // initialisation.
    TransfererFrom(t_additionalPanelAttachmentInfo{});
}

// Copies field by field, and copie, RAZ and CopierValeursFrom all rest on it: a new field has to
// be added here or all three will miss it.
void t_additionalPanelAttachmentInfo::TransfererFrom(const t_additionalPanelAttachmentInfo& p_source) {
    f_AttachToType = p_source.f_AttachToType;
    f_AttachToIndex = p_source.f_AttachToIndex;
    f_AttachToSubIndex = p_source.f_AttachToSubIndex;
    f_AttachToCurveID = p_source.f_AttachToCurveID;
    f_AttachToRelativePos = p_source.f_AttachToRelativePos;
    f_AttachToRelativeAngle = p_source.f_AttachToRelativeAngle;
    f_AttachToOffsetX = p_source.f_AttachToOffsetX;
    f_AttachToOffsetY = p_source.f_AttachToOffsetY;
    f_VariableRelativePos = p_source.f_VariableRelativePos;
    f_VariableRelativeAngle = p_source.f_VariableRelativeAngle;
    f_VariableOffsetX = p_source.f_VariableOffsetX;
    f_VariableOffsetY = p_source.f_VariableOffsetY;
}

// Null for an index out of range. The list keeps ownership, so the pointer is good only until the
// item is replaced or deleted.
t_additionalPanelAttachmentInfo* t_listeAdditionalPanelAttachmentInfo::get_element(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return Items(p_indice);
}

void t_listeAdditionalPanelAttachmentInfo::set_element(
    int32_t p_indice, std::unique_ptr<t_additionalPanelAttachmentInfo> p_item) {
    // Inside the range the old record is destroyed and replaced. An index outside it, negative or
    // too large, appends without filling a gap: index 9 in a list of two puts the item at index 2.
    if (p_indice >= 0 && p_indice < GetCount())
        f_items[static_cast<size_t>(p_indice)] = std::move(p_item);
    else
        Add(std::move(p_item));
}

void t_listeAdditionalPanelAttachmentInfo::supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        Delete(p_indice);
}

void t_listeAdditionalPanelAttachmentInfo::CopierValeursFrom(
    const t_listeAdditionalPanelAttachmentInfo* p_source) {
    // Emptying comes before the null test, so a null source leaves an empty list. The source has
    // to be another list than this one, as its records are read afterwards.
    vider();
    if (p_source == nullptr)
        return;
    // Each record is duplicated, so the two lists can be edited and destroyed independently.
    for (int32_t i = 0; i < p_source->GetCount(); ++i)
        Add(t_additionalPanelAttachmentInfo::copie(*p_source->Items(i)));
}

// ---- panel -------------------------------------------------------------------------------------

t_additionalPanel::t_additionalPanel()
    : f_polyContour(std::make_unique<t_polygone_2d>()),
      f_listeTracesInternes(std::make_unique<t_liste_polygone_2d>()),
      f_listeDecoupesInternes(std::make_unique<t_liste_polygone_2d>()),
      f_liste_ecriture(std::make_unique<t_liste_ecriture>()),
      f_listeAttachmentInfo(std::make_unique<t_listeAdditionalPanelAttachmentInfo>()),
      f_delaunay_listeCoordNoeuds(std::make_unique<t_liste_vect2>()),
      f_delaunay_listeTriangles(std::make_unique<t_liste_triplet_entiers>()) {
    // RAZ dereferences the owned objects, so they must all exist by now; it also gives the plain
    // fields their starting values.
    RAZ();
}

std::unique_ptr<t_additionalPanel> t_additionalPanel::copie(const t_additionalPanel& p_source) {
    auto copy = create();
    copy->transfererFrom(p_source);
    return copy;
}

void t_additionalPanel::RAZ() {
    f_ident.clear();
    f_comment.clear();
    f_polyContour->vider();
    f_listeTracesInternes->vider();
    f_listeDecoupesInternes->vider();
    f_liste_ecriture->vider();
    f_shapeType = kShapeFree;
    f_sizeX = 0.0f;
    f_sizeY = 0.0f;
    f_Qty = 1;
    f_materialID.clear();
    f_PlotPanelNumber = true;
    f_PlotOutlineOnPanels = true;
    f_listeAttachmentInfo->vider();
    // One default attachment goes with the quantity of 1 set above. LireAPFromStream fills this
    // entry in place.
    f_listeAttachmentInfo->ajouter(t_additionalPanelAttachmentInfo::create());
    f_VariableSizeX.clear();
    f_VariableSizeY.clear();
    f_VariableQty.clear();
    invalider_delaunay();
}

// Takes over the drawn shape only: outline, inner traces, cut-outs and lettering. Type, sizes,
// quantity and attachments stay as they are; transfererFrom adds those.
void t_additionalPanel::transfererCustomPolys(const t_additionalPanel& p_source) {
    f_polyContour->transfererFrom(*p_source.f_polyContour);
    f_listeTracesInternes->transfererFrom(*p_source.f_listeTracesInternes);
    f_listeDecoupesInternes->transfererFrom(*p_source.f_listeDecoupesInternes);
    f_liste_ecriture->transferer(*p_source.f_liste_ecriture);
}

void t_additionalPanel::transfererFrom(const t_additionalPanel& p_source) {
    f_ident = p_source.f_ident;
    f_comment = p_source.f_comment;
    transfererCustomPolys(p_source);
    f_shapeType = p_source.f_shapeType;
    f_sizeX = p_source.f_sizeX;
    f_sizeY = p_source.f_sizeY;
    f_Qty = p_source.f_Qty;
    f_materialID = p_source.f_materialID;
    f_PlotPanelNumber = p_source.f_PlotPanelNumber;
    f_PlotOutlineOnPanels = p_source.f_PlotOutlineOnPanels;
    f_VariableSizeX = p_source.f_VariableSizeX;
    f_VariableSizeY = p_source.f_VariableSizeY;
    f_VariableQty = p_source.f_VariableQty;
    f_listeAttachmentInfo->CopierValeursFrom(p_source.f_listeAttachmentInfo.get());
}

// Works in two steps: the ellipse, triangle and rectangle first replace the outline by a small
// standard shape, then whatever outline is present is stretched to f_sizeX by f_sizeY. The factors
// come from the outline's current extent, so a free shape goes through the same scaling.
void t_additionalPanel::GeneratePoly() {
    std::vector<t_vect2> points;
    switch (f_shapeType) {
    case kShapeEllipse: {
        // 2 pi / 0.017453 is about 360.006, rounded to 360 segments. The angles below use 2 pi / n
        // rather than the step, so the rounding leaves no gap at the end of the turn.
        int32_t n = static_cast<int32_t>(Round(2.0 * std::numbers::pi / kEllipseStep));
        if (n < 2)
            n = 4;
        for (int32_t i = 0; i < n; ++i) {
            const double a = i * 2.0 * std::numbers::pi / n;
            points.push_back({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))});
        }
        // Closes the outline with an exact copy of the first point, 361 points in all, where a
        // computed cosine and sine could differ in the last digits. The triangle and the rectangle
        // repeat their first corner too.
        points.push_back(points.front());
        break;
    }
    case kShapeTriangle:
        // Base from -1 to 1 on the x axis and apex at height 1, so the origin is the middle of the
        // base. Sizes 300 by 200 give the factors 150 and 200 and the corners (150, 0), (0, 200)
        // and (-150, 0).
        points = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}};
        break;
    case kShapeRectangle:
        // Two units wide and two high, standing on the x axis: sizes 300 by 200 give the factors
        // 150 and 100, so x runs from -150 to 150 and y from 0 to 200.
        points = {{1.0f, 0.0f}, {1.0f, 2.0f}, {-1.0f, 2.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}};
        break;
    // A free shape, or a type number not listed above, leaves the points empty, so the existing
    // outline and its details are kept and only scaled.
    default:
        break;
    }
    // A generated shape consists of its outline alone; traces, cut-outs and lettering drawn for
    // the previous outline go with it.
    if (!points.empty()) {
        set_outline(*f_polyContour, std::move(points));
        f_listeTracesInternes->vider();
        f_listeDecoupesInternes->vider();
        f_liste_ecriture->vider();
    }
    if (f_polyContour->GetCount() > 1) {
        const t_cadre cadre = f_polyContour->cadre(true);
        t_vect2 echelle{1.0f, 1.0f};
        // An outline with almost no extent along an axis keeps the factor 1 there, which avoids a
        // division by zero or a huge factor. Otherwise an outline 400 wide with f_sizeX 200 gets
        // 0.5.
        if (cadre.largeur > kMinScaledExtent)
            echelle[0] = f_sizeX / cadre.largeur;
        if (cadre.hauteur > kMinScaledExtent)
            echelle[1] = f_sizeY / cadre.hauteur;
        {
            auto edit = f_polyContour->Edit();
            for (t_vect2& p : edit.Points()) {
                p[0] *= echelle[0];
                p[1] *= echelle[1];
            }
        }
        // The details take the same two factors as the outline, so they keep their place within
        // it.
        f_listeTracesInternes->Scale(echelle);
        f_listeDecoupesInternes->Scale(echelle);
        f_liste_ecriture->ScalePos(echelle);
    }
    // The triangulation was made from the former shape, so it is dropped once the outline and its
    // details are final.
    invalider_delaunay();
}

void t_additionalPanel::AdjustListeAttachmentInfoWithQtyParameter() {
    t_listeAdditionalPanelAttachmentInfo& liste = *f_listeAttachmentInfo;
    if (f_Qty > 0) {
        // Records leave from the end, so the first ones keep their settings: going from 5 to 3
        // removes indexes 4 and 3, and going from 1 to 3 adds two default records.
        while (liste.GetCount() > f_Qty)
            liste.supprimer(liste.GetCount() - 1);
        while (liste.GetCount() < f_Qty)
            liste.ajouter(t_additionalPanelAttachmentInfo::create());
    } else {
        // A quantity of zero or less still leaves one record, a default one: the settings of the
        // former first attachment are lost as well.
        liste.vider();
        liste.ajouter(t_additionalPanelAttachmentInfo::create());
    }
}

void t_additionalPanel::EcrireAPToStream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp v(p_version);
    TStream& s = p_stream;
    // Under such an early stamp not a single byte is written, and LireAPFromStream consumes none,
    // so the two stay in step.
    if (!v.IsAfter("28102019"))
        return;
    write_short_string(s, f_ident);
    // Each optional field is tested where it stands in the record, so the dates do not grow from
    // top to bottom here. The reader has to repeat the same tests at the same places, or every
    // later field shifts.
    if (v.IsAfter("03112019"))
        write_short_string(s, f_comment);
    write_polygon(s, *f_polyContour);
    s.WriteInt32(f_shapeType);
    s.WriteSingle(f_sizeX);
    s.WriteSingle(f_sizeY);
    s.WriteInt32(f_Qty);
    write_short_string(s, f_materialID);
    write_short_string(s, f_VariableSizeX);
    write_short_string(s, f_VariableSizeY);
    write_short_string(s, f_VariableQty);
    if (v.IsAfter("03112019"))
        s.WriteBoolean(f_PlotPanelNumber);
    if (v.IsAfter("11122023"))
        s.WriteBoolean(f_PlotOutlineOnPanels);
    if (v.IsAfter("29102019")) {
        write_polygons(s, *f_listeTracesInternes);
        write_polygons(s, *f_listeDecoupesInternes);
        write_lettering(s, *f_liste_ecriture);
    }
    // Stands in when the list is empty, because the record has a first attachment in any case and
    // no way to say there is none.
    const t_additionalPanelAttachmentInfo defaut;
    const t_additionalPanelAttachmentInfo* first = f_listeAttachmentInfo->get_element(0);
    const t_additionalPanelAttachmentInfo& a = first != nullptr ? *first : defaut;
    write_attachment(s, a, v);
    if (v.IsAfter("18012023")) {
        const int32_t n = std::max<int32_t>(1, f_listeAttachmentInfo->GetCount());
        s.WriteInt32(n);
        for (int32_t i = 1; i < n; ++i)
            write_attachment(s, *f_listeAttachmentInfo->get_element(i), v);
    }
}

void t_additionalPanel::LireAPFromStream(TStream& p_stream, const t_chaine8& p_version) {
    const VersionStamp v(p_version);
    TStream& s = p_stream;
    // Gives fields that an older stamp does not store their defaults, such as true for both plot
    // flags, and wipes what the panel held before. A stamp too old for panels thus yields a blank
    // one.
    RAZ();
    if (!v.IsAfter("28102019"))
        return;
    f_ident = read_short_string(s);
    if (v.IsAfter("03112019"))
        f_comment = read_short_string(s);
    read_polygon(s, *f_polyContour);
    f_shapeType = s.ReadInt32();
    f_sizeX = s.ReadSingle();
    f_sizeY = s.ReadSingle();
    f_Qty = s.ReadInt32();
    // An excessive quantity is lowered and logged instead of refused. The bytes that follow do not
    // depend on it, so the rest of the record reads on normally.
    // AdjustListeAttachmentInfoWithQtyParameter makes one attachment per unit, so the limit bounds
    // that list as well; zero and negative values pass unchanged.
    if (f_Qty > kMaxAdditionalPanelQty) {
        current_notifier().Log("Additional panel " + f_ident + ": quantity " + std::to_string(f_Qty) +
                               " kept to " + std::to_string(kMaxAdditionalPanelQty));
        f_Qty = kMaxAdditionalPanelQty;
    }
    f_materialID = read_short_string(s);
    f_VariableSizeX = read_short_string(s);
    f_VariableSizeY = read_short_string(s);
    f_VariableQty = read_short_string(s);
    if (v.IsAfter("03112019"))
        f_PlotPanelNumber = s.ReadBoolean();
    if (v.IsAfter("11122023"))
        f_PlotOutlineOnPanels = s.ReadBoolean();
    if (v.IsAfter("29102019")) {
        read_polygons(s, *f_listeTracesInternes);
        read_polygons(s, *f_listeDecoupesInternes);
        read_lettering(s, *f_liste_ecriture);
    }
    if (f_listeAttachmentInfo->GetCount() == 0)
        f_listeAttachmentInfo->ajouter(t_additionalPanelAttachmentInfo::create());
    read_attachment(s, *f_listeAttachmentInfo->get_element(0), v);
    if (v.IsAfter("18012023")) {
        // The count includes the first attachment, already read.
        const int64_t position = s.GetPosition();
        const int32_t n = s.ReadInt32();
        // The position in the message was taken before the read, so it points at the count itself.
        if (n < 0)
            throw EReadError("Additional panel " + f_ident + ": attachment count " + std::to_string(n) +
                             " at stream position " + std::to_string(position));
        // Only the attachments still to come are checked: a count of 3 means two more records of
        // at least kAttachmentMinBytes each.
        s.CheckCount(static_cast<int64_t>(n) - 1, kAttachmentMinBytes);
        for (int32_t i = 1; i < n; ++i) {
            auto suivante = t_additionalPanelAttachmentInfo::create();
            read_attachment(s, *suivante, v);
            // The list holds exactly i records at this point, one from RAZ and one per earlier
            // turn, so set_element appends and the record lands at index i.
            f_listeAttachmentInfo->set_element(i, std::move(suivante));
        }
    }
}

// ---- list --------------------------------------------------------------------------------------

t_additionalPanel* t_additionalPanelList::get_element(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return Items(p_indice);
}

void t_additionalPanelList::EcrireAPLToStream(TStream& p_stream, const t_chaine8& p_version) const {
    // This date has to stay the one EcrireAPToStream tests first; otherwise a count could be
    // stored with no panels behind it.
    if (!VersionStamp(p_version).IsAfter("28102019"))
        return;
    p_stream.WriteInt32(GetCount());
    for (int32_t i = 0; i < GetCount(); ++i)
        Items(i)->EcrireAPToStream(p_stream, p_version);
}

void t_additionalPanelList::LireAPLFromStream(TStream& p_stream, const t_chaine8& p_version) {
    // Emptied before the stamp is tested, so an old stream gives an empty list and not the
    // previous panels.
    vider();
    if (!VersionStamp(p_version).IsAfter("28102019"))
        return;
    // A panel record holds its identifier and outline count at least.
    const int32_t n = p_stream.ReadCount(kShortStringBytes + kPolygonMinBytes);
    for (int32_t i = 0; i < n; ++i) {
        auto panel = t_additionalPanel::create();
        panel->LireAPFromStream(p_stream, p_version);
        // A panel joins the list only after it was read completely; when a read raises, the list
        // holds the panels before it.
        ajouter(std::move(panel));
    }
}

// Gives the list a run of consecutive numbers and moves the counter past it: with 5 on entry and
// three panels, the panels have 5, 6 and 7 and the next list starts at 8. The lists have to be
// renumbered in order whenever a panel count changes.
void t_additionalPanelList::Raffraichir_identification_globale(int32_t& pv_numero) {
    f_indicePanneau0DansVoile = pv_numero;
    pv_numero += GetCount();
}

void t_additionalPanelList::RemplirListeMaterialGroups(TStringList* p_liste) const {
    if (p_liste == nullptr)
        return;
    for (int32_t i = 0; i < GetCount(); ++i) {
        // Upper case makes "Steel" and "STEEL" one entry. Names already in p_liste are kept and
        // not repeated, so several panel lists can fill the same one; blanks around a name are not
        // removed here.
        const std::string nom = text_to_upper(Items(i)->f_materialID);
        if (p_liste->IndexOf(nom) < 0)
            p_liste->Add(nom);
    }
}

void t_additionalPanelList::RemplacerMaterialGroups(const std::string& p_old, const std::string& p_new,
                                                    bool p_all, bool p_Panels, bool /*p_InternalPatches*/) {
    if (!p_Panels)
        return;
    for (int32_t i = 0; i < GetCount(); ++i) {
        t_additionalPanel& panel = *Items(i);
        // Only the panel's side is trimmed, so " steel " matches "STEEL", while p_old has to come
        // without surrounding blanks. With p_all the name is not compared at all, and p_new is
        // stored as given.
        if (p_all || compare_text_ignore_case(text_to_upper(trim_view(panel.f_materialID)), p_old) == 0)
            panel.f_materialID = p_new;
    }
}

} // namespace tv
