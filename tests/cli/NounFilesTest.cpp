// SPDX-License-Identifier: MIT
// tharn builds only the nouns that a command line names, by the names in
// its list of noun files: the list must name everything they register.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "cli/Tharn.h"

namespace tharn::cli {
namespace {

TEST(NounFilesTest, ListEveryCommandBelowTharnInTheOrderOfItsHelp) {
    CLI::App tharn;
    CommandSet commands(tharn);
    AddEveryNoun(commands);
    std::vector<std::string_view> registered;
    for (const CLI::App* sub : tharn.get_subcommands([](const CLI::App*) { return true; }))
        if (LevelOf(*sub) != CommandLevel::kHelp) registered.push_back(sub->get_name());
    EXPECT_EQ(NounFileNames(), registered);
}

}  // namespace
}  // namespace tharn::cli
