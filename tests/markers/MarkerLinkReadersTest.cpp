/*
 * Puts a fixed table of awkward marker descriptions through MarkerAnchor::Html and checks that
 * three separate readers get the same text and facet back: the program's own MarkerLink, xmllint's
 * HTML parser and a Chromium run. The first test cuts the link out of the anchor as a string. The
 * other two read one page that writePage puts in the profile folder, with the anchors in table
 * order, and pair them with the table rows by position.
 */
#include "PeerProcess.h"
#include "TestProfile.h"
#include "XmlLint.h"

#include "core/links/MarkerLink.h"
#include "core/model/MapMarker.h"
#include "markers/MarkerAnchor.h"

#include <QJsonArray>
#include <QUrl>

#include <gtest/gtest.h>

using namespace core::model;

namespace {

// One row: the text to carry, the facet given to the marker and the facet its link must name. The
// link's number is one lower, so marker facet 6 is link facet 5; marker facet 0 is the exception
// and gives 1, just as 2 does.
struct Hostile {
    QString description;
    qint64 markerFacet;
    qint64 linkFacet;
};

// Each text holds something that one of the layers could take for its own: quotes, tags and
// entities for HTML, "%" for the link's encoding, "&" and "=" for its parameter list. Left
// unescaped, "a=b&x=9&facet=4" would bring along a second x and facet.
const Hostile kHostile[] = {
    {"say \"hi\"", 0, 1},
    {"<img src=x onerror=alert(1)>", 2, 1},
    {"&amp; stays &amp;", 1, 0},
    {"100% + 1 = 2", 6, 5},
    {"a=b&x=9&facet=4", 3, 2},
    {"Café é", 4, 3},
    {"dragon 🐉", 5, 4},
};

QString anchorOf(const Hostile& h, qint64 x)
{
    return MarkerAnchor::Html(MapMarker(x, -7, MarkerFacet(h.markerFacet), "OTHER", h.description, "C", {}));
}

// All the anchors in one page that also records whether any script other than its own ran.
QString writePage(const QString& folder)
{
    QString body;
    qint64 x = 100;
    for (const Hostile& h : kHostile)
        body += "<p>" + anchorOf(h, x++) + "</p>\n";
    const QString page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>links</title>\n"
                         "<script>window.ran = 0; window.alert = function () { window.ran++; };</script>\n"
                         "</head><body>\n" + body +
                         "<pre id=\"out\"></pre>\n<script>\n"
                         "var anchors = [];\n"
                         "document.querySelectorAll('a').forEach(function (a) {\n"
                         "  var params = {};\n"
                         "  a.getAttribute('href').slice('zvmarker://'.length).split('&').forEach(function (p) {\n"
                         "    var i = p.indexOf('='); params[p.slice(0, i)] = decodeURIComponent(p.slice(i + 1)); });\n"
                         "  anchors.push({text: a.textContent, name: params.name, facet: params.facet,\n"
                         "                elements: a.getElementsByTagName('*').length});\n"
                         "});\n"
                         "var json = JSON.stringify({anchors: anchors, images: document.images.length, ran: window.ran})\n"
                         "  .replace(/[<>&]/g, function (c) { return '\\\\u' + c.charCodeAt(0).toString(16).padStart(4, '0'); });\n"
                         "document.getElementById('out').textContent = '\\n' + json + '\\n';\n"
                         "</script></body></html>\n";
    const QString path = folder + "/links.html";
    writeFile(path, page.toUtf8());
    return path;
}

// What xmllint prints for the expression; every expression asked here prints something, so a
// run that prints nothing, or fails, is a failure that says how xmllint ended.
QString xpath(const QString& page, const QString& expression)
{
    const XmlLintRun run = runXmllint({"--html", "--xpath", expression, page});
    if (!run.ok() || run.output.isEmpty()) {
        ADD_FAILURE() << "xmllint --xpath " << expression.toStdString() << " printed "
                      << (run.output.isEmpty() ? "nothing" : run.output.toStdString()) << "; " << run.describe();
        return {};
    }
    QString result = QString::fromUtf8(run.output);
    if (result.endsWith('\n'))
        result.chop(1); // xmllint ends what it prints with a line end
    return result;
}

class MarkerLinkReadersTest : public ProfileTest {};

} // namespace

TEST_F(MarkerLinkReadersTest, TheLinkReaderGivesEachDescriptionBack)
{
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.description.toStdString());
        const QString anchor = anchorOf(h, 1);
        // The link lies between the first two quotes of the anchor. This holds only while quotes
        // inside a description are encoded in the link, which the row with "hi" tests.
        const qsizetype start = anchor.indexOf('"') + 1;
        const auto parameters = core::links::MarkerLink::Parameters(anchor.mid(start, anchor.indexOf('"', start) - start));
        EXPECT_EQ(parameters.value("name"), h.description);
        EXPECT_EQ(parameters.value("facet"), QString::number(h.linkFacet));
    }
}

// libxml2's HTML reader warns "expecting ';'" at the raw "&" between the link's parameters: the
// link is written as the program's link readers take it.
TEST_F(MarkerLinkReadersTest, XmllintReadsEachAnchorsTargetAndTextBackWithNoElementInside)
{
    const QString page = writePage(profile.root());
    // Counts elements at any depth inside an anchor; the img description must stay plain text.
    EXPECT_EQ(xpath(page, "count(//a//*)").trimmed(), "0");
    int n = 1;
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.description.toStdString());
        // The parentheses matter: (//a)[2] is the page's second anchor, while //a[2] would look
        // for a second one inside a single paragraph. XPath counts from 1, hence n.
        const QString a = "(//a)[" + QString::number(n++) + "]";
        EXPECT_EQ(xpath(page, "string(" + a + ")"), h.description);
        const QString href = xpath(page, "string(" + a + "/@href)");
        const auto parameters = core::links::MarkerLink::Parameters(href);
        EXPECT_EQ(parameters.value("name"), h.description) << href.toStdString();
        EXPECT_EQ(parameters.value("facet"), QString::number(h.linkFacet));
    }
}

TEST_F(MarkerLinkReadersTest, ChromiumShowsTheSameTextsAndRunsNoScriptOfTheirs)
{
    const QString page = writePage(profile.root());
    PeerProcess chromium;
    ASSERT_TRUE(chromium.startChromium(QUrl::fromLocalFile(page).toString(), {"--dump-dom"}));
    const QJsonObject report = chromium.waitForLine([](const QJsonObject& line) { return line.contains("anchors"); }, 60000);
    ASSERT_FALSE(report.isEmpty()) << chromium.output().toStdString();
    // The default of -1 makes a missing number fail instead of passing as 0.
    EXPECT_EQ(report.value("ran").toInt(-1), 0);
    EXPECT_EQ(report.value("images").toInt(-1), 0);
    const QJsonArray anchors = report.value("anchors").toArray();
    // Checked fatally, because the loop uses the same index for the report and the table.
    ASSERT_EQ(anchors.size(), qsizetype(std::size(kHostile)));
    for (qsizetype i = 0; i < anchors.size(); ++i) {
        const Hostile& h = kHostile[i];
        SCOPED_TRACE(h.description.toStdString());
        const QJsonObject a = anchors[i].toObject();
        EXPECT_EQ(a.value("text").toString(), h.description);
        EXPECT_EQ(a.value("name").toString(), h.description);
        EXPECT_EQ(a.value("facet").toString(), QString::number(h.linkFacet));
        EXPECT_EQ(a.value("elements").toInt(-1), 0);
    }
    chromium.waitForExit(30000);
}
