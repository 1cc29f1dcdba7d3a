#pragma once

// Process-wide safety for test programs.
namespace TestEnvironment {

// Points HOME and the XDG folders at a fresh temporary folder before Qt starts, so that even a
// test that forgets its own root can never touch the real home folder; runs headless.
void isolateHome();

}  // namespace TestEnvironment
