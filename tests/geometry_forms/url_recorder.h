// Takes the place of the desktop for the addresses of one scheme ("file:" unless told): records
// what the code under test opens.
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

#include <utility>

namespace tv::test {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(QString p_scheme = QStringLiteral("file")) : f_scheme(std::move(p_scheme)) {
        QDesktopServices::setUrlHandler(f_scheme, this, "open");
    }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(f_scheme); }
    UrlRecorder(const UrlRecorder&) = delete;
    UrlRecorder& operator=(const UrlRecorder&) = delete;

    QList<QUrl> urls;

public slots:
    void open(const QUrl& p_url) { urls << p_url; }

private:
    QString f_scheme;
};

} // namespace tv::test
