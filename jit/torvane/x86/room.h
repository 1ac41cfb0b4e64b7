// The x86 code emission with the register manager and the scheduler it
// writes through: the emission driver, the instruction encoder, the
// generators of every quadruple, frames, calls, monitors, switches, fields,
// arrays and the native-method glue, register webs, the register manager
// and the instruction scheduling buffer.
//
// The other rooms of the compiler may use the headers included here and
// nothing else of this folder.
// Internal to the room: frame_offsets.h, gen_blocks.h, gen_clinit.h,
// gen_cs_forms.h, gen_datatable.h, gen_driver.h, gen_encoder.h,
// gen_encoder_impl.h, gen_exception_stubs.h, gen_float_ops.h, gen_fp_room.h,
// gen_frame.h, gen_int_ops.h, gen_long_ops.h, gen_monitor.h, gen_nmglue.h,
// gen_operands.h, gen_positions.h, gencode_scheduling.h, reg_manager.h,
// reg_operands.h, reg_state.h.
#pragma once

#include "jit/torvane/x86/emission.h"
#include "jit/torvane/x86/gen_generators.h"
#include "jit/torvane/x86/gen_memop.h"
#include "jit/torvane/x86/gen_mmi_transfer.h"
#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/registers/reg_web_propa.h"
