/*
 * Routes one scheme's URLs to the slot named "open" until destruction unregisters it.
 */
#include "support/OpenedUrls.h"

#include <QDesktopServices>

OpenedUrls::OpenedUrls(QString scheme)
    : m_scheme(std::move(scheme))
{
    QDesktopServices::setUrlHandler(m_scheme, this, "open");
}

OpenedUrls::~OpenedUrls() { QDesktopServices::unsetUrlHandler(m_scheme); }
