// SPDX-License-Identifier: MIT
#include "atlas/AtlasPages.h"

#include "atlas/AtlasText.h"
#include "atlas/WalkLayerScenes.h"
#include "render/ScenePicture.h"
#include "scene/DEFExport.h"

namespace tharn {

namespace {

// Turns a filled AtlasContents into HTML pages and game.json. Small helpers make escaped
// fragments, the page functions join them between PageStart and PageEnd, and WriteAtlas writes the
// results through AtlasOutput while noting each path in contents.written. Texts from a scene's
// TDEF are in the game's bytes, so they pass through GameText or PlayerText before they are
// escaped or put into JSON. Scenes refer to entries by index, and the pages, tables and JSON
// arrays keep the order of the model's vectors.
constexpr const char* kStyleSheetFile = "atlas.css";
constexpr const char* kScriptFile = "atlas.js";
constexpr const char* kIndexFile = "index.html";
constexpr const char* kSpritesFile = "sprites.html";
constexpr const char* kLayersFile = "layers.html";
constexpr const char* kFailuresFile = "failures.html";
constexpr const char* kGameJsonFile = "game.json";

// What a page's links need before a path of the output folder: pages in
// scenes/ are one level down.
struct PageDepth {
    std::string up;  // "" or "../"
};

// Takes the title as plain text and escapes it here, so a caller must not escape it first.
// body_class goes in as it is and is meant for fixed words. The body stays open until PageEnd
// closes it.
std::string PageStart(const std::string& title, const PageDepth& depth, const std::string& body_class) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" + EscapeHtml(title) + "</title>\n"
           "<link rel=\"stylesheet\" href=\"" + depth.up + kStyleSheetFile + "\">\n"
           "</head>\n<body class=\"" + body_class + "\">\n";
}

// The script stands last in the body, so the elements above it, the scene's data among them, are
// already parsed when it runs.
std::string PageEnd(const PageDepth& depth) {
    return "<script src=\"" + depth.up + kScriptFile + "\"></script>\n</body>\n</html>\n";
}

// A path of the output folder as an attribute's value: encoded for the URL,
// then escaped for HTML.
std::string UrlAttribute(const std::string& path) { return EscapeHtml(EncodeUrlPath(path)); }

// href and text are given plain and encoded here; attributes is inserted as it is, so it must be
// valid markup and begin with a space, as in " rel=\"next\"".
std::string Link(const std::string& href, const std::string& text, const std::string& attributes = {}) {
    return "<a href=\"" + UrlAttribute(href) + "\"" + attributes + ">" + EscapeHtml(text) + "</a>";
}

// Escapes its text, so callers pass it plain; text escaped before would show its entities.
std::string Cell(const std::string& text) { return "<td>" + EscapeHtml(text) + "</td>"; }
std::string Cell(std::int64_t value) { return "<td>" + std::to_string(value) + "</td>"; }

// Only 1 takes the singular: 0 gives "0 hotspots", 1 gives "1 hotspot".
std::string Plural(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// scene.entry is not checked here, so it must lie within contents.entries, and the entries must
// not be reordered or removed once scenes refer to them.
const AtlasEntry& EntryOf(const AtlasContents& contents, const AtlasScene& scene) {
    return contents.entries[scene.entry];
}

std::string ShownName(const AtlasEntry& entry) { return entry.archive + ":" + entry.name; }

// The scene's name as the page shows it: its "scene" field, else its entry.
std::string SceneTitle(const AtlasContents& contents, const AtlasScene& scene) {
    const std::string name = GameText(scene.def.scene);
    return name.empty() ? EntryOf(contents, scene).name : name;
}

// Counts only entries that have PNGs, by the same test with which SpritesPage and LayersPage
// choose what they list. The number in the navigation therefore equals the number of items on the
// page; a change to one test has to be made in the others too.
std::size_t CountOfKind(const AtlasContents& contents, GameFileKind kind) {
    std::size_t count = 0;
    for (const AtlasEntry& entry : contents.entries)
        if (entry.kind == kind && !entry.pngs.empty()) ++count;
    return count;
}

// The links are formed from the root with depth.up before them, so one function serves pages at
// the root and pages in scenes/.
std::string MainNav(const AtlasContents& contents, const PageDepth& depth) {
    std::string nav = "<nav aria-label=\"atlas\">" + Link(depth.up + kIndexFile, "Scenes") +
                      Link(depth.up + kSpritesFile,
                           "Sprites (" + std::to_string(CountOfKind(contents, GameFileKind::kSS)) + ")") +
                      Link(depth.up + kLayersFile,
                           "Layers (" + std::to_string(CountOfKind(contents, GameFileKind::kCOD)) + ")");
    // The same condition decides in WriteAtlas whether the failures page is written, so the link
    // does not lead to a page that was never made.
    if (!contents.failures.empty())
        nav += Link(depth.up + kFailuresFile, "Failures (" + std::to_string(contents.failures.size()) + ")",
                    " class=\"failure\"");
    return nav + "</nav>\n";
}

// The last component of a page's path, for links between pages of one folder.
std::string FileOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// An entry's pngs can hold its manifest as well as pictures, so the suffix decides what is a
// frame. The comparison heeds letter case, and something must stand before ".png". The order is
// kept, which makes the position in the result the frame's number.
std::vector<std::string> FramesOf(const AtlasEntry& entry) {
    std::vector<std::string> frames;
    for (const std::string& png : entry.pngs)
        if (png.size() > 4 && png.compare(png.size() - 4, 4, ".png") == 0) frames.push_back(png);
    return frames;
}

// id and label go in unescaped, so they must be fixed texts. An id may occur once in a page.
std::string SwitchBox(const std::string& id, const std::string& label) {
    return "<label><input type=\"checkbox\" id=\"" + id + "\" checked> " + label + "</label>\n";
}

// "fit" (the script's choice: the largest whole factor at which the
// picture and the status line fit the window, or the fraction that shrinks
// it to fit) and the fixed factors.
std::string ZoomChoice() {
    return "<label>Zoom <select id=\"zoom\">"
           "<option value=\"fit\" selected>fit</option><option value=\"1\">1x</option>"
           "<option value=\"2\">2x</option><option value=\"3\">3x</option><option value=\"4\">4x</option>"
           "</select></label>\n";
}

// The prefixes "draw-" and "active-" keep the ids apart where both groups have a box for the same
// thing, such as facings.
std::string Switches() {
    return "<div class=\"switches\">\n<fieldset><legend>Draw all ...</legend>\n" + SwitchBox("draw-rails", "rails") +
           SwitchBox("draw-facings", "facings") + SwitchBox("draw-hotspots", "hotspots") +
           SwitchBox("draw-feet", "feet positions") + "</fieldset>\n<fieldset><legend>Draw active ...</legend>\n" +
           SwitchBox("active-facings", "facings") + SwitchBox("active-hotspots", "hotspots") +
           SwitchBox("active-feet", "feet positions") +
           "</fieldset>\n" + ZoomChoice() + "</div>\n";
}

// Needs a scene whose background was drawn; ScenePage asks for the block only then. The pictures
// are linked by their last component alone, which works as long as they lie in the same folder as
// the scene's page.
std::string PictureBlock(const AtlasScene& scene) {
    // One width and height go to the block, the image and the canvas, so that the overlays are
    // drawn on an area of the same size as the background.
    const std::string width = std::to_string(scene.width);
    const std::string height = std::to_string(scene.height);
    // The status line stands in the picture's block so that it can stick to
    // the window's bottom while any of the picture is in view.
    return Switches() + "<div class=\"scene-view\">\n" +
           "<div id=\"picture\" class=\"picture\" tabindex=\"0\" style=\"width: " + width + "px; height: " + height +
           "px\" aria-label=\"the scene; move the pointer, or the arrow keys, to name the hotspots under it\">\n"
           "<img id=\"background\" src=\"" + UrlAttribute(FileOf(scene.background_png)) + "\" width=\"" + width +
           "\" height=\"" + height + "\" alt=\"\">\n"
           "<canvas id=\"overlays\" width=\"" + width + "\" height=\"" + height + "\"></canvas>\n</div>\n"
           "<p id=\"status\" role=\"status\" aria-live=\"polite\"></p>\n</div>\n"
           "<p>With all overlays: " + Link(FileOf(scene.overlays_png), FileOf(scene.overlays_png)) + "</p>\n";
}

// The first column is the hotspot's index from 0, the same position it has in the page's data, in
// game.json and in status_parts.
std::string HotspotTable(const TDEF& def) {
    std::string table =
        "<h2>Hotspots</h2>\n<table id=\"hotspot-table\">\n<thead><tr><th>#</th><th>x1</th><th>y1</th><th>x2</th>"
        "<th>y2</th><th>sprite</th><th>name</th><th>verb</th><th>prep (as the viewer shows it)</th><th>feet_x</th><th>feet_y</th>"
        "<th>syntax</th><th>facing</th><th>cursor</th></tr></thead>\n<tbody>\n";
    for (std::size_t i = 0; i < def.hotspots.size(); ++i) {
        const THotspot& h = def.hotspots[i];
        // prep goes another way than name and verb: ConvertSpecialChars works on the game's bytes
        // first, then GameText makes UTF-8 of them. HotspotJson gives the PlayerText of prep
        // instead, so the two can differ.
        table += "<tr>" + Cell(static_cast<std::int64_t>(i)) + Cell(h.x1) + Cell(h.y1) + Cell(h.x2) + Cell(h.y2) +
                 Cell(GameText(h.sprite)) + Cell(PlayerText(h.name)) + Cell(PlayerText(h.verb)) +
                 Cell(GameText(ConvertSpecialChars(h.prep))) +
                 Cell(h.feet_x) + Cell(h.feet_y) + Cell(h.syntax) + Cell(h.facing) + Cell(h.cursor) + "</tr>\n";
    }
    return table + "</tbody>\n</table>\n";
}

// The background comes as a parameter and not from def, because the row shows the name under which
// it was found, or the one asked for when it was not found.
std::string SettingsTable(const TDEF& def, const std::string& background) {
    std::string depths;
    // The depths 10 and 20 give "10, 20"; an empty list leaves the cell empty.
    for (std::int32_t depth : def.depths) depths += (depths.empty() ? "" : ", ") + std::to_string(depth);
    return "<h2>Settings</h2>\n<table id=\"settings\">\n<tbody>\n"
           "<tr><th>scene</th>" + Cell(GameText(def.scene)) + "</tr>\n"
           "<tr><th>artbase</th>" + Cell(GameText(def.artbase)) + "</tr>\n"
           "<tr><th>background</th>" + Cell(background) + "</tr>\n"
           "<tr><th>frontscale</th>" + Cell(def.frontscale) + "</tr>\n"
           "<tr><th>backscale</th>" + Cell(def.backscale) + "</tr>\n"
           "<tr><th>fronty</th>" + Cell(def.fronty) + "</tr>\n"
           "<tr><th>backy</th>" + Cell(def.backy) + "</tr>\n"
           "<tr><th>depths</th>" + Cell(depths) + "</tr>\n</tbody>\n</table>\n";
}

// The # column counts from 0 in the order of def.rails, the same order in which ScenePageData
// hands the points to the page.
std::string RailsTable(const TDEF& def) {
    std::string table = "<h2>Rails</h2>\n<table id=\"rails\">\n<thead><tr><th>#</th><th>x</th><th>y</th></tr></thead>\n<tbody>\n";
    for (std::size_t i = 0; i < def.rails.size(); ++i)
        table += "<tr>" + Cell(static_cast<std::int64_t>(i)) + Cell(def.rails[i].x) + Cell(def.rails[i].y) + "</tr>\n";
    return table + "</tbody>\n</table>\n";
}

// Shows the scene as ExportDEF writes it out again from the parsed fields, not the entry's own
// bytes.
std::string SceneText(const TDEF& def) {
    std::vector<std::string> lines;
    ExportDEF(def, lines);
    std::string text;
    // Each line is converted by itself and the joined text is escaped once at the end. Escaping
    // must come after the conversion, so that it sees the characters that really reach the page.
    for (const std::string& line : lines) text += PlayerText(line) + "\n";
    return "<h2>Scene text</h2>\n<pre class=\"scene-text\">" + EscapeHtml(text) + "</pre>\n";
}

// Without diagnostics there is no heading either. The lines are escaped but not converted, since
// unlike the texts of def they are UTF-8 already.
std::string Diagnostics(const AtlasScene& scene) {
    if (scene.diagnostics.empty()) return {};
    std::string list = "<h2>Diagnostics</h2>\n<ul id=\"diagnostics\">\n";
    for (const std::string& line : scene.diagnostics) list += "<li>" + EscapeHtml(line) + "</li>\n";
    return list + "</ul>\n";
}

// The neighbours are those in contents.scenes, which is also the order of the cards on the index
// page. The first scene has no previous link and the last no next one, so a single scene gets an
// empty nav.
std::string SceneNav(const AtlasContents& contents, std::size_t index) {
    std::string nav = "<nav aria-label=\"scenes\">";
    if (index > 0) {
        const AtlasScene& previous = contents.scenes[index - 1];
        nav += Link(FileOf(previous.page), "Previous: " + SceneTitle(contents, previous), " rel=\"prev\"");
    }
    // Adding 1 to index, and not taking 1 from size(), keeps the unsigned arithmetic from wrapping
    // round at 0.
    if (index + 1 < contents.scenes.size()) {
        const AtlasScene& next = contents.scenes[index + 1];
        nav += Link(FileOf(next.page), "Next: " + SceneTitle(contents, next), " rel=\"next\"");
    }
    return nav + "</nav>\n";
}

// Texts become UTF-8 but are not escaped for HTML, since this goes into game.json. An ordered_json
// keeps the keys in the order written here, which makes that order part of the output.
nlohmann::ordered_json HotspotJson(const THotspot& h) {
    return nlohmann::ordered_json{{"x1", h.x1},
                                  {"y1", h.y1},
                                  {"x2", h.x2},
                                  {"y2", h.y2},
                                  {"sprite", GameText(h.sprite)},
                                  {"name", PlayerText(h.name)},
                                  {"verb", PlayerText(h.verb)},
                                  {"prep", PlayerText(h.prep)},
                                  {"feet_x", h.feet_x},
                                  {"feet_y", h.feet_y},
                                  {"syntax", h.syntax},
                                  {"facing", h.facing},
                                  {"cursor", h.cursor}};
}

// A scene that was not parsed is written too, with "parsed" false and whatever its def holds, so
// that readers of game.json find each scene of the export.
nlohmann::ordered_json SceneJson(const AtlasContents& contents, const AtlasScene& scene) {
    const TDEF& def = scene.def;
    // Made as an array from the start: a default JSON value is null, so a scene without rails
    // would otherwise give null and not []. The same holds for the other arrays built in this way.
    nlohmann::ordered_json rails = nlohmann::ordered_json::array();
    for (const TRailPoint& point : def.rails) rails.push_back({{"x", point.x}, {"y", point.y}});
    nlohmann::ordered_json hotspots = nlohmann::ordered_json::array();
    for (const THotspot& hotspot : def.hotspots) hotspots.push_back(HotspotJson(hotspot));
    const AtlasEntry& entry = EntryOf(contents, scene);
    // "slot" is the entry's place in the hash file's table, not scene.entry, which is an index in
    // this export's entries.
    return nlohmann::ordered_json{{"entry", ShownName(entry)},
                                  {"slot", entry.slot},
                                  {"page", scene.page},
                                  {"parsed", scene.parsed},
                                  {"scene", GameText(def.scene)},
                                  {"artbase", GameText(def.artbase)},
                                  {"frontscale", def.frontscale},
                                  {"backscale", def.backscale},
                                  {"fronty", def.fronty},
                                  {"backy", def.backy},
                                  {"rails", rails},
                                  {"depths", def.depths},
                                  {"hotspots", hotspots},
                                  {"diagnostics", scene.diagnostics},
                                  {"background", scene.background_name},
                                  {"background_png", scene.background_png},
                                  {"overlays_png", scene.overlays_png},
                                  {"thumbnail_png", scene.thumbnail_png},
                                  {"width", scene.width},
                                  {"height", scene.height},
                                  {"failure", scene.failure}};
}

// A kind for which KindText has no text is given as "other", so the "kind" key in game.json is
// never empty.
std::string KindJsonName(GameFileKind kind) {
    const std::string_view text = KindText(kind);
    return text.empty() ? "other" : std::string(text);
}

// The thumbnail is loaded only as it nears the window, and its size is
// given so that the cards do not move while the thumbnails arrive.
std::string Thumbnail(const AtlasScene& scene) {
    // Without a thumbnail the card keeps its link, which then shows the title alone.
    if (scene.thumbnail_png.empty()) return {};
    return "<img src=\"" + UrlAttribute(scene.thumbnail_png) + "\" width=\"" + std::to_string(scene.thumbnail_width) +
           "\" height=\"" + std::to_string(scene.thumbnail_height) + "\" loading=\"lazy\" alt=\"\">";
}

std::string SceneCard(const AtlasContents& contents, const AtlasScene& scene) {
    const AtlasEntry& entry = EntryOf(contents, scene);
    const std::string title = SceneTitle(contents, scene);
    // data-filter joins the title and the "ARCHIVE:NAME" form, so that a scene can be looked for
    // by either. Both are escaped together as one attribute value.
    std::string card = "<li class=\"scene-card\" data-filter=\"" + EscapeHtml(title + " " + ShownName(entry)) + "\">" +
                       "<a href=\"" + UrlAttribute(scene.page) + "\">" + Thumbnail(scene) + "<span class=\"name\">" +
                       EscapeHtml(title) + "</span></a><br><span class=\"count\">" +
                       Plural(scene.def.hotspots.size(), "hotspot", "hotspots") + "</span>";
    if (!scene.failure.empty()) card += "<br><span class=\"failure\">" + EscapeHtml(scene.failure) + "</span>";
    return card + "</li>\n";
}

// Each frame at twice its size on a checkerboard, where its transparent
// pixels show.
std::string FrameImage(const std::string& frame, std::size_t number, bool hidden) {
    // number counts from 0 and appears in the alt text, so the first frame is "frame 0".
    return "<img class=\"frame\" src=\"" + UrlAttribute(frame) + "\" alt=\"frame " + std::to_string(number) + "\"" +
           (hidden ? " hidden" : "") + ">";
}

// The pages of the scenes that walk on the layer, or a line telling that
// none was found.
std::string LayerSceneLinks(const AtlasContents& contents, const AtlasEntry& layer) {
    // The values are indexes in contents.scenes, not in contents.entries.
    const std::vector<std::size_t> scenes = ScenesOfWalkLayer(contents, layer);
    if (scenes.empty()) return "<p class=\"layer-scenes\">No scene's artbase begins its name.</p>";
    std::string links = "<p class=\"layer-scenes\">Scene: ";
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const AtlasScene& scene = contents.scenes[scenes[i]];
        // scene.page is relative to the output folder and is used without "../", which is right
        // only on a page at the root, as the layers page is.
        links += (i == 0 ? "" : ", ") + Link(scene.page, SceneTitle(contents, scene));
    }
    return links + "</p>";
}

}  // namespace

// Holds what a scene's own page needs for its overlays and status line, in a form smaller than
// SceneJson: no sprite, name or settings, but the centres and status texts worked out beforehand.
nlohmann::ordered_json ScenePageData(const AtlasScene& scene) {
    nlohmann::ordered_json rails = nlohmann::ordered_json::array();
    // Two bare numbers in braces make a JSON array, so a point is [x, y] here, while game.json has
    // it as an object with the keys x and y.
    for (const TRailPoint& point : scene.def.rails) rails.push_back({point.x, point.y});
    nlohmann::ordered_json hotspots = nlohmann::ordered_json::array();
    // Goes by index because status_parts is matched to the hotspots by position. Where it is
    // shorter than the list, the hotspots beyond its end get an empty status and no element past
    // its end is read.
    for (std::size_t i = 0; i < scene.def.hotspots.size(); ++i) {
        const THotspot& h = scene.def.hotspots[i];
        // cx and cy come from HotspotCentre, so the page's script is given the centres and need
        // not choose a rounding of its own.
        hotspots.push_back({{"x1", h.x1},
                            {"y1", h.y1},
                            {"x2", h.x2},
                            {"y2", h.y2},
                            {"cx", HotspotCentre(h.x1, h.x2)},
                            {"cy", HotspotCentre(h.y1, h.y2)},
                            {"facing", h.facing},
                            {"feet_x", h.feet_x},
                            {"feet_y", h.feet_y},
                            {"status", i < scene.status_parts.size() ? scene.status_parts[i] : std::string()}});
    }
    return nlohmann::ordered_json{{"width", scene.width}, {"height", scene.height}, {"rails", rails}, {"hotspots", hotspots}};
}

// What the atlas shows: the hash file, and the mods laid over it
// ("tharn.has with red-door.thmod, blue.thmod").
std::string GameShown(const AtlasContents& contents) {
    std::string shown = contents.hash_file;
    for (std::size_t i = 0; i < contents.mods.size(); ++i) shown += (i == 0 ? " with " : ", ") + contents.mods[i].file;
    return shown;
}

// The mods by file, name and version, in the order they were laid over the
// game; nothing for the game as it is.
std::string ModsParagraph(const AtlasContents& contents) {
    if (contents.mods.empty()) return {};
    std::string paragraph = "<p class=\"mods\" id=\"mods\">" + Plural(contents.mods.size(), "mod", "mods") +
                            " laid over the game, in this order:";
    for (std::size_t i = 0; i < contents.mods.size(); ++i) {
        const AtlasMod& mod = contents.mods[i];
        paragraph += std::string(i == 0 ? " " : ", ") + "<cite>" + EscapeHtml(mod.file) + "</cite>";
        // The space goes in only between two texts that are both there: "Red Door" and "1.2" give
        // "Red Door 1.2", a version alone gives "1.2", and with neither the parentheses are left
        // out.
        const std::string about = mod.name + (mod.name.empty() || mod.version.empty() ? "" : " ") + mod.version;
        if (!about.empty()) paragraph += " (" + EscapeHtml(about) + ")";
    }
    return paragraph + ". The game's own files are as they were.</p>\n";
}

std::string IndexPage(const AtlasContents& contents) {
    // up stays empty, since this page stands at the root of the output folder.
    const PageDepth depth;
    std::string page = PageStart("Atlas of " + GameShown(contents), depth, "index-page") + MainNav(contents, depth);
    page += "<h1>Atlas of " + EscapeHtml(GameShown(contents)) + "</h1>\n" + ModsParagraph(contents) + "<p>" +
            Plural(contents.entries.size(), "entry", "entries") + ", " +
            Plural(contents.scenes.size(), "scene", "scenes") + ". The files are in " + Link("files/", "files/") +
            ", the pictures as PNG in " + Link("png/", "png/") + ", everything in " + Link(kGameJsonFile, kGameJsonFile) +
            ".</p>\n";
    // The index lists the failures in full as well as linking to their page, so a reader sees at
    // once that the export is not complete.
    if (!contents.failures.empty()) {
        page += "<h2 class=\"failure\">" + Link(kFailuresFile, Plural(contents.failures.size(), "failure", "failures")) +
                "</h2>\n<ul class=\"failures\" id=\"failure-list\">\n";
        for (const Refusal& failure : contents.failures)
            page += "<li>" + EscapeHtml(failure.file) + ": " + EscapeHtml(failure.reason) + "</li>\n";
        page += "</ul>\n";
    }
    // The count beside the filter starts empty and is left to the script; without the script the
    // list below still shows each scene.
    page += "<p><label for=\"filter\">Filter scenes</label> <input type=\"search\" id=\"filter\" autocomplete=\"off\"> "
            "<span id=\"filter-count\" aria-live=\"polite\"></span></p>\n<ul class=\"scenes\">\n";
    for (const AtlasScene& scene : contents.scenes) page += SceneCard(contents, scene);
    return page + "</ul>\n" + PageEnd(depth);
}

// scene_index must be below contents.scenes.size(); it is not checked. It is an index and not a
// scene because SceneNav needs the neighbours.
std::string ScenePage(const AtlasContents& contents, std::size_t scene_index) {
    const AtlasScene& scene = contents.scenes[scene_index];
    // Scene pages lie one level down, in scenes/, so links to the root's files need "../". A page
    // path at another depth would need another value here.
    const PageDepth depth{"../"};
    const std::string title = SceneTitle(contents, scene);
    std::string page = PageStart(title + " - " + contents.hash_file, depth, "scene-page") + MainNav(contents, depth) +
                       SceneNav(contents, scene_index);
    page += "<h1>" + EscapeHtml(title) + "</h1>\n<p class=\"entry\">" + EscapeHtml(ShownName(EntryOf(contents, scene))) +
            "</p>\n";
    // A failure does not end the page: the tables and the scene's text still follow, with what def
    // holds.
    if (!scene.failure.empty()) page += "<p class=\"failure\" id=\"failure\">" + EscapeHtml(scene.failure) + "</p>\n";
    if (!scene.background_png.empty()) page += PictureBlock(scene);
    page += HotspotTable(scene.def) + RailsTable(scene.def) + SettingsTable(scene.def, scene.background_name) +
            SceneText(scene.def) + Diagnostics(scene);
    // The same condition as for PictureBlock, so the data and the picture are there together or
    // not at all. The data must come before PageEnd, whose script then finds them parsed.
    // ScriptJson is used and not EscapeHtml, because entities are not decoded inside a script
    // element.
    if (!scene.background_png.empty())
        page += "<script type=\"application/json\" id=\"scene-data\">" + ScriptJson(ScenePageData(scene)) + "</script>\n";
    return page + PageEnd(depth);
}

std::string SpritesPage(const AtlasContents& contents) {
    const PageDepth depth;
    std::string page = PageStart("Sprites of " + contents.hash_file, depth, "sprites-page") + MainNav(contents, depth) +
                       "<h1>Sprites</h1>\n<ul class=\"sprites\">\n";
    for (const AtlasEntry& entry : contents.entries) {
        // Must stay the same test as in CountOfKind, or the number in the navigation would no
        // longer match the list.
        if (entry.kind != GameFileKind::kSS || entry.pngs.empty()) continue;
        const std::vector<std::string> frames = FramesOf(entry);
        page += "<li><h2>" + EscapeHtml(ShownName(entry)) + "</h2><p>" + Plural(frames.size(), "frame", "frames") +
                "</p>\n<div class=\"animation\" aria-label=\"the frames in turn\">";
        // First the animation: each frame is in the page but only frame 0 is visible, so one
        // picture shows even when no script runs.
        for (std::size_t i = 0; i < frames.size(); ++i) page += FrameImage(frames[i], i, i != 0);
        page += "</div>\n<div class=\"frames\">";
        // The same files again, now side by side with none hidden.
        for (std::size_t i = 0; i < frames.size(); ++i) page += FrameImage(frames[i], i, false);
        page += "</div></li>\n";
    }
    return page + "</ul>\n" + PageEnd(depth);
}

std::string LayersPage(const AtlasContents& contents) {
    const PageDepth depth;
    std::string page = PageStart("Layers of " + contents.hash_file, depth, "layers-page") + MainNav(contents, depth) +
                       "<h1>Walk layers</h1>\n<ul class=\"layers\">\n";
    for (const AtlasEntry& entry : contents.entries) {
        // Layers without a PNG are skipped, as in CountOfKind.
        if (entry.kind != GameFileKind::kCOD || entry.pngs.empty()) continue;
        page += "<li class=\"layer\"><h2>" + EscapeHtml(ShownName(entry)) + "</h2>" + LayerSceneLinks(contents, entry);
        for (const std::string& frame : FramesOf(entry))
            page += "<img src=\"" + UrlAttribute(frame) + "\" alt=\"" + EscapeHtml(entry.name) + "\">";
        page += "</li>\n";
    }
    return page + "</ul>\n" + PageEnd(depth);
}

// Gives a table with headings and no rows when nothing failed; WriteAtlas does not write the page
// in that case.
std::string FailuresPage(const AtlasContents& contents) {
    const PageDepth depth;
    std::string page = PageStart("Failures of " + contents.hash_file, depth, "failures-page") + MainNav(contents, depth) +
                       "<h1>Failures</h1>\n<table class=\"failures\" id=\"failures\">\n"
                       "<thead><tr><th>entry</th><th>reason</th></tr></thead>\n<tbody>\n";
    for (const Refusal& failure : contents.failures)
        page += "<tr>" + Cell(failure.file) + Cell(failure.reason) + "</tr>\n";
    return page + "</tbody>\n</table>\n" + PageEnd(depth);
}

// Lists each entry of the export, including those that were not written, whose "file" is empty and
// whose "failure" tells why. contents.written is copied as it stands at the call, so it must be
// complete by then.
nlohmann::ordered_json GameJson(const AtlasContents& contents) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const AtlasEntry& entry : contents.entries)
        entries.push_back({{"slot", entry.slot},
                           {"archive", entry.archive},
                           {"name", entry.name},
                           {"kind", KindJsonName(entry.kind)},
                           {"offset", entry.offset},
                           {"size", entry.size},
                           {"file", entry.file},
                           {"png", entry.pngs},
                           {"failure", entry.failure}});
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    for (const AtlasScene& scene : contents.scenes) scenes.push_back(SceneJson(contents, scene));
    nlohmann::ordered_json failures = nlohmann::ordered_json::array();
    for (const Refusal& failure : contents.failures)
        failures.push_back({{"entry", failure.file}, {"reason", failure.reason}});
    // The inner braces make a key and its value, so game starts as an object, and the keys
    // assigned below follow in the order of their assignment.
    nlohmann::ordered_json game{{"hash_file", contents.hash_file}};
    // Only a modded export has the key, so that the game's own export stays
    // as it was.
    if (!contents.mods.empty()) {
        nlohmann::ordered_json mods = nlohmann::ordered_json::array();
        for (const AtlasMod& mod : contents.mods)
            mods.push_back({{"file", mod.file}, {"name", mod.name}, {"version", mod.version}});
        // Assigned before "entries", so that the key stands directly after "hash_file".
        game["mods"] = std::move(mods);
    }
    // The arrays can be large and are not needed again here, so they are moved and not copied.
    game["entries"] = std::move(entries);
    game["scenes"] = std::move(scenes);
    game["failures"] = std::move(failures);
    game["written"] = contents.written;
    return game;
}

// The names are those at the root that do not depend on the game's data. The failures page is
// among them although a run without failures does not write it. The list is made at the first call
// and lives until the program ends, so the reference stays valid.
const std::vector<std::string>& AtlasFixedFiles() {
    static const std::vector<std::string> files = {kStyleSheetFile, kScriptFile,   kIndexFile,   kSpritesFile,
                                                   kLayersFile,     kFailuresFile, kGameJsonFile};
    return files;
}

// Expects the entries, scenes and failures to be complete, as nothing here adds to them. The first
// write that fails throws and ends the run of writes.
void WriteAtlas(AtlasOutput& output, AtlasContents& contents) {
    // The path is noted only after WriteFile has returned, so a file whose writing threw is not
    // listed.
    const auto write = [&](const std::string& path, std::string_view text) {
        output.WriteFile(path, text);
        contents.written.push_back(path);
    };
    write(kStyleSheetFile, AtlasStyleSheet());
    write(kScriptFile, AtlasScript());
    for (std::size_t i = 0; i < contents.scenes.size(); ++i) write(contents.scenes[i].page, ScenePage(contents, i));
    write(kSpritesFile, SpritesPage(contents));
    write(kLayersFile, LayersPage(contents));
    if (!contents.failures.empty()) write(kFailuresFile, FailuresPage(contents));
    // Comes after the pages it links to, so an index that is there has its scene, sprite and layer
    // pages beside it.
    write(kIndexFile, IndexPage(contents));
    // Noted before the text is made, unlike the other files: GameJson copies the list, and
    // game.json has to appear in its own "written".
    contents.written.push_back(kGameJsonFile);
    // Indents by two spaces and keeps characters beyond ASCII as UTF-8. The replace handler puts
    // U+FFFD where a text holds bytes that are not valid UTF-8; the default handler would throw,
    // and one bad name would cost the whole file.
    output.WriteFile(kGameJsonFile, GameJson(contents).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

}  // namespace tharn
