// The data module: builds the default configuration of a master address and, at start-up,
// creates and reads the summer-time table file LEGAL.BIN of the current directory.
#pragma once

#include <cstdint>
#include <span>

#include "data/bcd_date_time.h"
#include "data/legal_table.h"

inline constexpr const char* kLegalFileName = "./LEGAL.BIN";

class TDataModule1 {
  public:
    // Runs loadDefaults.
    TDataModule1();
    ~TDataModule1();

    // defaultConfig(0), then the summer-time table: LEGAL.BIN is created from the built-in
    // table when missing and read into LegalTable, which gives LegalTableId. Failures are
    // silent and leave LegalTable zero and LegalTableId 0.
    void loadDefaults();

    // Replaces the whole ConfigImage by the default of master address 0..5, sets the origin
    // state (coDefault, not modified, DefaultMasterAddress) and shows it.
    void defaultConfig(int address);

    // Fills DefaultLegal with the built-in table.
    void defaultLegalTable();
    // The built-in summer-time table, as LEGAL.BIN holds it when the manager creates the file.
    static TLegalTable builtInLegalTable();

    // Seconds from 31 December 1999 00:00 of a packed-BCD date and time; 0 for a second byte
    // above 59 or with a units digit above 9. The weekday is not used.
    static std::uint32_t bcdToSeconds(std::span<const std::uint8_t, kBcdDateTimeSize> t);

    // The built-in table, built only when the file has to be created.
    TLegalTable DefaultLegal{};

  private:
    void createLegalFileIfMissing();
    void readLegalFile();
};

// The one instance, created at start-up by the program (nullptr before); it clears the pointer
// as it goes.
extern TDataModule1* DataModule1;
