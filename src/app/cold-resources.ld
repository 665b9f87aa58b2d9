/* The logos' pixels and PNGs go after all other read-only data: only the sign-in screen reads
   them, and amid the data a start does read, the kernel's read-around maps them at every start. */
SECTIONS
{
  .lumedra.cold : { *qrc_lumedra_logo*.o(.rodata .rodata.*) }
}
INSERT AFTER .rodata;
