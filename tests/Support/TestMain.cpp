/*
 * Runs the registered GoogleTest cases with the engine log's echo off.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Engine::Log::SetEcho(false);
    return RUN_ALL_TESTS();
}
