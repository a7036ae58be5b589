/*
 * Gives the settings tests a loaded panel scene and raw access to the data folder. A test may
 * first place files with Write, then calls Load and runs a frame, in which the rows take their
 * saved state; FileBytes and Folder read back what was saved. Rows and Toggles have the order of
 * the setups, so one index names a row and its toggle. Flag is shared by all rows set up with an
 * asset, and FlagWrites records its value at every notification.
 */
#pragma once
// A settings panel with rows of toggles for the settings tests, and the data
// folder as a map of file names to bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Render/Animator.h"
#include "Engine/Save/SaveFiles.h"
#include "Support/AppFixture.h"
#include "UiKitScene.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/UI/SettingsPanelController.h"
#include "Vostrel/Scripts/UI/SettingsRowToggle.h"
#include "Vostrel/Scripts/UI/VostrelToggle.h"

namespace SettingsTest {

using namespace Engine;
using Vostrel::Scripts::ReferenceValue::BoolRef;
using Vostrel::Scripts::UI::SettingsPanelController;
using Vostrel::Scripts::UI::SettingsRowToggle;
using Vostrel::Scripts::UI::VostrelToggle;

// The UTF-8 byte order mark. Saved settings begin with it, so tests include it in the bytes they
// write and in those they expect.
inline const std::string BOM = "\xEF\xBB\xBF";

struct RowSetup {
    std::string Key;
    bool WithAsset = false;
    bool Inactive = false;
};

class SettingsFixture : public TestSupport::AppFixture {
protected:
    // A panel controller whose panel holds one row per setup (each with its
    // toggle and animator); the scene is loaded, no frame has run.
    void Load(const std::vector<RowSetup>& setups) {
        // Load may be called again after a restart, so pointers into the former scene are dropped
        // first.
        Rows.clear();
        Toggles.clear();
        Flag = MakeAsset<BoolRef>("HapticsOn");
        FlagWrites.clear();
        // Observing starts before the scene is loaded, so writes made while the rows load are
        // recorded too.
        Flag->OnValueChanged.Add([this] { FlagWrites.push_back(Flag->Value()); });
        LoadScene([&](Scene& s) {
            UiKitTest::UiKitScene ui(s);
            SceneObject* controllerObject = s.CreateObject("Settings", ui.Root());
            Controller = controllerObject->AddComponent<SettingsPanelController>();
            SceneObject* panel = s.CreateObject("Panel", controllerObject);
            Controller->Panel = panel;
            for (const RowSetup& setup : setups) {
                SceneObject* rowObject = ui.Widget("Row " + setup.Key);
                rowObject->GetTransform().SetParent(&panel->GetTransform(), false);
                rowObject->AddComponent<Animator>();
                auto* toggle = rowObject->AddComponent<VostrelToggle>();
                if (setup.WithAsset) {
                    toggle->Type = VostrelToggle::ToggleType::RefValue;
                    toggle->Reference = Flag;
                }
                auto* row = rowObject->AddComponent<SettingsRowToggle>();
                row->SaveKey = setup.Key;
                row->ToggleController = toggle;
                // Done last, so an inactive row already has its components and fields.
                rowObject->SetActive(!setup.Inactive);
                Rows.push_back(row);
                Toggles.push_back(toggle);
            }
        });
    }

    // A missing file reads as an empty string, the same as an empty file; Folder tells the two
    // apart.
    std::string FileBytes(const std::string& key) const {
        std::ifstream in(DataFolder() / key, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Every file of the data folder (recursively) with its bytes.
    std::map<std::string, std::string> Folder() const {
        std::map<std::string, std::string> out;
        // The directory iterator throws on a folder that does not exist, which here simply means
        // nothing was saved.
        if (!std::filesystem::exists(DataFolder())) return out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(DataFolder())) {
            if (!e.is_regular_file()) continue;
            // The running game's lock on the folder is no saved setting.
            if (e.path().filename() == Engine::SaveFiles::LOCK_FILE_NAME) continue;
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().lexically_relative(DataFolder()).string()] =
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return out;
    }
    // Creates parent folders, so "a/b" works on an empty data folder, and replaces an existing
    // file. The temporary stream is closed at the end of its statement, so the bytes can be read
    // as soon as this returns.
    void Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories((DataFolder() / relative).parent_path());
        std::ofstream(DataFolder() / relative, std::ios::binary) << bytes;
    }

    SettingsPanelController* Controller = nullptr;
    std::vector<SettingsRowToggle*> Rows;
    std::vector<VostrelToggle*> Toggles;
    BoolRef* Flag = nullptr;
    std::vector<bool> FlagWrites;
};

}  // namespace SettingsTest
