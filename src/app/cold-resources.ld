/* Resource data a start never reads (the logos, which only the sign-in screen shows, and the
   help manual) goes after all other read-only data: amid the data a start does read, the
   kernel's read-around would map it at every start. */
SECTIONS
{
  .lumedra.cold : { *qrc_lumedra_logo*.o(.rodata .rodata.*) *qrc_lumedra_manual*.o(.rodata .rodata.*) }
}
INSERT AFTER .rodata;
