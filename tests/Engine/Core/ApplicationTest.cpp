#include "Engine/Core/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Engine/Save/SaveStore.h"
#include "Support/AppFixture.h"

namespace {

using Engine::SaveStore;

class ApplicationTest : public TestSupport::AppFixture {};

TEST_F(ApplicationTest, HoldsItsDataFolderWhileItRuns) {
    EXPECT_EQ(App().Saves().OpenState().Status, SaveStore::OpenStatus::Opened);
    EXPECT_TRUE(std::filesystem::exists(DataFolder() / ".merge-racer.lock"));

    Engine::ApplicationOptions options;
    options.DataFolder = DataFolder();
    {
        // A second game on the same folder is told so and leaves it alone.
        auto second = std::make_unique<Engine::Application>(options);
        EXPECT_EQ(second->Saves().OpenState().Status, SaveStore::OpenStatus::InUse);
    }

    // Once the application ends the folder is free again.
    RestartApp();
    EXPECT_EQ(App().Saves().OpenState().Status, SaveStore::OpenStatus::Opened);
}

}  // namespace
