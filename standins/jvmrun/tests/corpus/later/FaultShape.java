// FaultTexts' shape as it became after FaultSquare was compiled: its area
// is abstract now, and FaultSquare has none.
abstract class FaultShape {
    abstract int area();
}
