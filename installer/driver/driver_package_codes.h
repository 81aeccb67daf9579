// Exit codes of the driver package (Driver/kv4720-udev-rule). The package ends with them and the
// installer's wizard tells them apart: a rule that is in place but not yet loaded by udev needs
// another remedy than one that was never written.
//
// When it fails, the first line the package writes to its standard error says why
// ("kv4720-udev-rule: cannot write /etc/udev/rules.d/60-kv4720.rules: Read-only file system");
// what to do follows on the lines after. The wizard reads that line and shows it.
#pragma once

// The rule is installed and udev has reloaded its rules.
inline constexpr int kDriverRuleInstalled = 0;
// The rule was not installed: not run as root, or the rule file could not be written.
inline constexpr int kDriverRuleNotInstalled = 1;
// The rule file is written, but udev did not reload its rules: it takes effect once they are
// reloaded or the unit is plugged in again.
inline constexpr int kDriverRuleNotReloaded = 2;
