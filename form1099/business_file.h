// BUSI.DAT: the payer's data as one line of 20 comma-separated items in the current directory
// of the current drive (not on the data drive), rewritten whole.
#pragma once

#include "conlib/values.h"
#include "form1099/state.h"

namespace form1099 {

// Reads the 20 items of BUSI.DAT into st.business. A missing file is error 53: the main handler
// asks for the business data and the program then goes on at `again`, the place whose step
// led here, which reads the file once more.
void readBusinessData(RunState& st, Place again);
// Replaces BUSI.DAT by the line of st.business.
void writeBusinessData(const RunState& st);

// The 20 items in the order of the line.
conlib::Values businessItems(const BusinessData& data);

}  // namespace form1099
