// SPDX-License-Identifier: MIT
// Opening a scene as the viewer's Open DEF does, for every face (the viewer,
// tharn scene render, the atlas): the parse with its diagnostics handed to a
// sink, and the texts of the error boxes a failed open shows. Loading the
// background the scene names is render/SceneBackground.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Input.h"
#include "common/Result.h"
#include "scene/DEFParser.h"
#include "scene/DEFTypes.h"
#include "scene/SceneFiles.h"

namespace tharn {

// The texts of the viewer's error boxes; "%s" stands for a file name.
inline constexpr std::string_view kCouldNotOpenText = "Could not open %s.";
inline constexpr std::string_view kErrorParsingText = "Error parsing %s.";
inline constexpr std::string_view kParseDEFUnknownText = "ParseDEF returned unknown error code 0x";

// The text with its "%s" replaced by name. A box text is shown as UTF-8, so
// each byte of name that is not part of a UTF-8 sequence is written as \xHH
// (EscapeInvalidUtf8); a name that ResolveGameName showed already is
// UTF-8 and stays as it is.
std::string FillIn(std::string_view text, std::string_view name);

// The error box for a code of ParseDEF on the named scene file, or an empty
// text for 0. Unknown codes are written as eight upper-case hex digits.
std::string ParseDEFMessage(std::int32_t code, std::string_view file_name);

// ParseDEF of a scene into def, its diagnostic lines to sink, refused with
// the error box to show ("Could not open NAME.", "Error parsing NAME.").
// The file's own variant names the file; the input's names shown. A numeral
// that cannot be converted (DEFConversionError) and a checked failure pass
// through: each face reports them in its own way.
Result<void> ReadScene(const std::string& file_name, TDEF& def, const DiagnosticSink& sink = {});
Result<void> ReadScene(Input& input, std::string_view shown, TDEF& def, const DiagnosticSink& sink = {});

// The named scene of a source: one that cannot be found gives the "Could
// not open" box with the source's name for it; the parse's box names the
// input as it was opened.
Result<void> ReadSceneAsset(const AssetSource& source, std::string_view name, TDEF& def,
                            const DiagnosticSink& sink = {});

}  // namespace tharn
