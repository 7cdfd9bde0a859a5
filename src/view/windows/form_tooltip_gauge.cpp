/*
 * Builds a small frameless pop-up with a name panel, a drawing and two text labels for one
 * measurement rule. redessiner cuts the rule name out of a list item, has the gauge engine select
 * that rule, then hands the engine to Dessiner. Dessiner reads the selected curves and points back
 * from the engine, flattens them through the reference contour of the temporary cutting plan and
 * adds one drawing element for each. The elements hold raw pointers into f_liste_poly, so they
 * must be emptied before that list is cleared or destroyed.
 */
#include "view/windows/form_tooltip_gauge.h"

#include "curves/polygone_2d.h"
#include "platform/text_utils.h"
#include "surface/contour_zone.h"
#include "view/drawing2d/graphic_editor32.h"
#include "view/render/guarded.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace tv {

namespace {

constexpr int kTooltipWidth = 255;
constexpr int kTooltipHeight = 327;
// Colours with red in the low byte.
constexpr TColor kGaugeOutlineGreen = 0x008000;
constexpr TColor kGaugeSelectedOutlineBlue = 0xFF0000;
constexpr uint32_t kGaugeBackground = 0xFFFCFCFCu;

// The rule name of a list item "name = value": the text before the first " = ", empty without one.
std::string gauge_rule_name(const std::string& p_item) {
    // The first separator decides: "Luff = 3 = x" gives "Luff". An item that starts with " = "
    // gives an empty name, which redessiner treats as no rule.
    const size_t at = p_item.find(" = ");
    return at == std::string::npos ? std::string() : p_item.substr(0, at);
}

// The file name without its folder (either separator) and its extension.
std::string gauge_file_base_name(const std::string& p_path) {
    // With "rules/club.v2.txt" this leaves "club.v2.txt", and the cut at the last dot then leaves
    // "club.v2".
    const size_t slash = p_path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? p_path : p_path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // A dot in first place belongs to the name, so ".rules" stays whole instead of becoming empty.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// Dessiner uses this for the selected curves, to tell those that also belong to the outline from
// the others.
bool is_gauge_outline_curve(int32_t p_indice) {
    return std::find(std::begin(kGaugeOutlineCurves), std::end(kGaugeOutlineCurves), p_indice) !=
           std::end(kGaugeOutlineCurves);
}

} // namespace

TFormToolTipGauge::TFormToolTipGauge(QWidget* p_parent)
    : QWidget(p_parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName("FormToolTipGauge");
    setWindowTitle("Measurement rules");
    resize(kTooltipWidth, kTooltipHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    f_panelGaugeName = new QLabel(this);
    f_panelGaugeName->setObjectName("PanelGaugeName");
    f_panelGaugeName->setAlignment(Qt::AlignCenter);
    f_panelGaugeName->setFrameShape(QFrame::Panel);
    f_panelGaugeName->setFrameShadow(QFrame::Raised);
    f_panelGaugeName->setMinimumHeight(22);
    // A QLabel has no click signal, so eventFilter watches the panel for the mouse release that
    // hides the window.
    f_panelGaugeName->installEventFilter(this);
    layout->addWidget(f_panelGaugeName);

    f_graphicEditor = new TGraphicEditor32(this);
    f_graphicEditor->setObjectName("GraphicEditor32Gauge");
    f_graphicEditor->SetOrthonorme(true);
    f_graphicEditor->SetDessinerLaGrille(false);
    f_graphicEditor->SetDessinerLesAxes(false);
    f_graphicEditor->SetDessinerLesAbscisses(false);
    f_graphicEditor->SetDessinerLesOrdonnees(false);
    f_graphicEditor->SetDessinerUnCadre(false);
    f_graphicEditor->SetMarge(10);
    f_graphicEditor->SetCouleurFond(kGaugeBackground);
    f_graphicEditor->SetOnMouseUp(
        [this](TGraphicEditor32&, Qt::MouseButtons, Qt::KeyboardModifiers, int, int) { hide(); });
    layout->addWidget(f_graphicEditor, 1);

    f_labelMessage = new QLabel(this);
    f_labelMessage->setObjectName("LabelMessage");
    f_labelMessage->setWordWrap(true);
    // A hidden label takes no room in the layout, so the drawing has the full height until
    // Dessiner finds a text to show.
    f_labelMessage->hide();
    layout->addWidget(f_labelMessage);
    f_labelWarning = new QLabel(this);
    f_labelWarning->setObjectName("LabelWarning");
    f_labelWarning->setWordWrap(true);
    f_labelWarning->setStyleSheet("color: rgb(200, 0, 0);");
    f_labelWarning->hide();
    layout->addWidget(f_labelWarning);
}

// Members are destroyed after this body, and the editor, a child widget, only later by the QWidget
// base. Without the clearing, the editor would outlive the polylines its elements point to.
TFormToolTipGauge::~TFormToolTipGauge() {
    // The elements point into the flattened polylines: they go first.
    f_graphicEditor->GetListeElements().vider();
}

void TFormToolTipGauge::redessiner(const std::string& p_nomJauge, const std::string& p_warning) {
    f_Warning = p_warning;
    // This comes before Dessiner, which frees the old polylines in f_liste_poly while these
    // elements would still point to them.
    f_graphicEditor->GetListeElements().vider();
    IGaugeDisplay* gauge = OnGetGaugeDisplay ? OnGetGaugeDisplay() : nullptr;
    const std::string nom = gauge_rule_name(p_nomJauge);
    if (gauge != nullptr && !nom.empty()) {
        const int indice = gauge->GetnomsPolygoneUsedForGauge().IndexOf(nom);
        if (indice >= 0) {
            t_liste_indice selection;
            selection.ajouter(indice);
            // The selection has to be set before Dessiner runs, because Dessiner takes the curves
            // and points to draw from the engine's current selection.
            gauge->setListIndexJaugeSelectedForView(selection, true);
            Dessiner(gauge);
            f_panelGaugeName->setText(
                QString::fromStdString(gauge_file_base_name(gauge->GetfilePathGauge())));
        }
    }
    // Redraws on every path, so that a missing engine or an unknown rule shows the emptied drawing
    // and not the previous rule.
    f_graphicEditor->Retracer(true);
}

void TFormToolTipGauge::Dessiner(IGaugeDisplay* p_gauge) {
    f_liste_poly.vider();
    std::string message;
    f_labelMessage->clear();
    f_labelWarning->clear();

    // The fixed outline curves come first and the selected ones after them, so the position in
    // this list tells the two groups apart. A curve in both groups is drawn twice, first green,
    // then blue.
    std::vector<int32_t> ordre(std::begin(kGaugeOutlineCurves), std::end(kGaugeOutlineCurves));
    const t_liste_indice& courbes = p_gauge->GetindicesCourbesSelectionnes();
    for (int32_t k = 0; k < courbes.GetCount(); ++k)
        ordre.push_back(courbes.Items(k));
    const size_t nbContour = std::size(kGaugeOutlineCurves);

    t_plan_de_coupe* plan = p_gauge->GetplanDeCoupeTempRef();
    t_arbre_zones* arbre = plan != nullptr ? plan->Getarbre_zones() : nullptr;
    // Without a plan, a zone tree or a contour there is nothing to project on: no element is made
    // and the message stays empty, but the labels below are still updated.
    t_contour_zone* reference = arbre != nullptr ? arbre->Getcontour() : nullptr;
    if (reference != nullptr) {
        t_liste_GraphicElement& elements = f_graphicEditor->GetListeElements();
        elements.vider();
        std::set<int32_t> commentees;
        for (size_t position = 0; position < ordre.size(); ++position) {
            const int32_t indice = ordre[position];
            const t_markageCourbe* courbe = p_gauge->GetmarkageCourbe(indice);
            if (courbe == nullptr)
                continue;
            // The comment is taken before the test on Dessiner, so a curve that is not drawn still
            // contributes its text. The set keeps a curve that is both outline and selected from
            // adding its comment twice.
            if (!trim_view(courbe->Comment).empty() && commentees.insert(indice).second) {
                if (!message.empty())
                    message += '\n';
                message += courbe->Comment;
            }
            if (!courbe->Dessiner || courbe->Polygone == nullptr)
                continue;
            std::unique_ptr<t_polygone_2d> plat = reference->Projeter_Poly3d_Sur_PlanRef(*courbe->Polygone);
            t_GraphicElement element = GraphicElementParDefaut;
            // A borrowed pointer: the polyline itself goes to f_liste_poly below and lives there
            // until the next drawing.
            element.ListePoints = plat.get();
            element.DessinerPointControle = false;
            element.Editer = false;
            element.UtilisePourCadrage = true;
            // Tag1 tells curves (0) from points (1), and Tag2 holds the index within that kind.
            element.Tag1 = 0;
            element.Tag2 = indice;
            const bool contour = position < nbContour;
            if (contour)
                element.CouleurCourbe = kGaugeOutlineGreen;
            else if (is_gauge_outline_curve(indice))
                element.CouleurCourbe = kGaugeSelectedOutlineBlue;
            else
                element.CouleurCourbe = courbe->Color;
            // Only selected curves get a title, placed at the middle vertex: with 5 points that is
            // index 2. The count test keeps an empty polyline from being read.
            if (!contour && courbe->AfficherNomCourbe && plat->GetCount() > 0) {
                element.Titre = courbe->Nom;
                element.DessinerTitre = true;
                element.PosTitre = plat->Items(plat->GetCount() / 2);
            }
            // plat is null after this move, so the title position has to be read from it before.
            f_liste_poly.Ajouter(std::move(plat));
            elements.ajouter(element);
        }
        const t_liste_indice& points = p_gauge->GetindicesPointsSelectionnes();
        for (int32_t k = 0; k < points.GetCount(); ++k) {
            const int32_t indice = points.Items(k);
            const t_markagePoint* point = p_gauge->GetmarkagePoint(indice);
            if (point == nullptr || !point->Dessiner)
                continue;
            // A point has no polyline; it is drawn as a centre mark, with its name at the same
            // place and in its own colour.
            t_GraphicElement element = GraphicElementParDefaut;
            element.DessinerCourbe = false;
            element.DessinerPointControle = false;
            element.DessinerCentre = true;
            element.Centre = reference->Projeter_Point3d_Sur_PlanRef(point->Position);
            element.TaillePoint = 2.0f;
            element.CouleurPoints = point->Color;
            element.CouleurCourbe = point->Color;
            element.Editer = false;
            element.UtilisePourCadrage = true;
            element.Tag1 = 1;
            element.Tag2 = indice;
            element.Titre = point->Nom;
            element.DessinerTitre = true;
            element.PosTitre = element.Centre;
            element.TitreCouleurCourbe = false;
            element.CouleurTitre = point->Color;
            elements.ajouter(element);
        }
    }
    // The framing comes after all elements are in, since both curves and points count for it.
    f_graphicEditor->Recadrer();
    f_graphicEditor->Retracer(true);

    // Comments were joined untrimmed, so the blank ends go here. An empty text hides its label.
    const std::string texte = trim_text(message);
    f_labelMessage->setText(QString::fromStdString(texte));
    f_labelMessage->setVisible(!texte.empty());
    f_labelWarning->setText(QString::fromStdString(f_Warning));
    f_labelWarning->setVisible(!f_Warning.empty());
}

void TFormToolTipGauge::keyPressEvent(QKeyEvent* p_event) {
    if (p_event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(p_event);
}

bool TFormToolTipGauge::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_watched == f_panelGaugeName && p_event->type() == QEvent::MouseButtonRelease)
        hide();
    return QWidget::eventFilter(p_watched, p_event);
}

} // namespace tv
