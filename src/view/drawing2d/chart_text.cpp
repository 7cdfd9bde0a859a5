#include "view/drawing2d/chart_text.h"

#include "platform/fonts.h"
#include "platform/number_text.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <map>
#include <string>

namespace tv {

namespace {

constexpr int64_t kMinPixelSize = 1;
constexpr int64_t kMaxPixelSize = 2000;

} // namespace

QString chart_font_family(std::string_view p_family) {
    // The same font file as the rule of the platform layer gives, registered with Qt once per
    // family name and run.
    static std::map<std::string, QString> known;
    const std::string key(p_family);
    const auto found = known.find(key);
    if (found != known.end())
        return found->second;
    QString family = QString::fromStdString(kFallbackFontFamily);
    const std::string file = font_file_for(p_family);
    if (!file.empty()) {
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (!families.isEmpty())
            family = families.front();
    }
    known.emplace(key, family);
    return family;
}

int32_t chart_pixel_size(double p_points) {
    const int64_t size = Round(p_points * 96.0 / 72.0);
    // Round gives the lowest integer for NaN, which the lower bound takes.
    return static_cast<int32_t>(std::clamp(size, kMinPixelSize, kMaxPixelSize));
}

QFont chart_font(std::string_view p_family, double p_points) {
    QFont font(chart_font_family(p_family));
    font.setPixelSize(chart_pixel_size(p_points));
    return font;
}

QSize chart_text_extent(const QFont& p_font, const QString& p_text) {
    const QFontMetrics metrics(p_font);
    return {metrics.horizontalAdvance(p_text), metrics.ascent() + metrics.descent()};
}

} // namespace tv
