/*
 * Checks both mappings case by case. Descriptions are checked along with the codes, because errors
 * that share a code differ only in their text.
 */
#include "common/modem/gammu_errors.h"

#include <gtest/gtest.h>

#include "common/modem/modem_error_codes.h"

namespace zeb::gammu {
namespace {

TEST(GammuErrorsTest, GammuResultsBecomeModemCodes) {
  struct Case {
    GSM_Error error;
    int code;
  };
  // 3004 and 3006 are written out, so a change to the base or to gammu's numbering fails here. The
  // ERR_NOSIM row is computed from the same base and would not notice a new one.
  const Case cases[] = {
      {ERR_NONE, kModemNoError},
      {ERR_TIMEOUT, kModemNotAnswering},
      {ERR_DEVICENOTWORK, kModemNotAnswering},
      {ERR_DEVICEREADERROR, kModemNotAnswering},
      {ERR_DEVICEWRITEERROR, kModemNotAnswering},
      {ERR_SECURITYERROR, kModemPinRequired},
      {ERR_DEVICENOTEXIST, 3004},
      {ERR_DEVICENOPERMISSION, 3006},
      {ERR_NOSIM, kModemGammuErrorBase + ERR_NOSIM},
  };
  for (const Case& c : cases) {
    ModemError mapped = error_from_gammu(c.error);
    EXPECT_EQ(mapped.code, c.code) << GSM_ErrorName(c.error);
    // Success is the one row that must have no text.
    EXPECT_EQ(mapped.description, c.error == ERR_NONE ? "" : GSM_ErrorString(c.error)) << GSM_ErrorName(c.error);
  }
}

TEST(GammuErrorsTest, CodesTheSimAsksFor) {
  EXPECT_EQ(error_from_security_status(SEC_None).code, kModemNoError);
  EXPECT_EQ(error_from_security_status(SEC_Pin2).code, kModemNoError) << "PIN2 does not block messages";
  EXPECT_EQ(error_from_security_status(SEC_Pin).code, kModemPinRequired);
  // These five share one code, so each needs some text to tell the user which code is wanted.
  for (GSM_SecurityCodeType other : {SEC_Puk, SEC_Puk2, SEC_SecurityCode, SEC_Phone, SEC_Network}) {
    ModemError mapped = error_from_security_status(other);
    EXPECT_EQ(mapped.code, kModemOtherCodeRequired);
    EXPECT_NE(mapped.description, "");
  }
}

}  // namespace
}  // namespace zeb::gammu
