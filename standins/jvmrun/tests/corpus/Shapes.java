import java.util.ArrayList;
import java.util.List;

// Classes, interfaces and inheritance: shapes with virtual and interface
// calls, abstract methods, static and instance state, inner classes.
public class Shapes {
    interface Scalable { Shape scaled(double factor); }

    static abstract class Shape implements Scalable, Comparable<Shape> {
        private static int created;
        final String label;
        Shape(String label) { this.label = label; created++; }
        abstract double area();
        double perimeter() { return 0; }
        public int compareTo(Shape o) { return Double.compare(area(), o.area()); }
        public String toString() { return String.format("%s[area=%.2f, perimeter=%.2f]", label, area(), perimeter()); }
    }

    static class Circle extends Shape {
        final double r;
        Circle(double r) { super("circle"); this.r = r; }
        double area() { return Math.PI * r * r; }
        double perimeter() { return 2 * Math.PI * r; }
        public Shape scaled(double f) { return new Circle(r * f); }
    }

    static class Rect extends Shape {
        final double w, h;
        Rect(double w, double h) { this("rect", w, h); }
        Rect(String label, double w, double h) { super(label); this.w = w; this.h = h; }
        double area() { return w * h; }
        double perimeter() { return 2 * (w + h); }
        public Shape scaled(double f) { return new Rect(w * f, h * f); }
    }

    static class Square extends Rect {
        Square(double side) { super("square", side, side); }
        public Shape scaled(double f) { return new Square(w * f); }
    }

    class Counter {
        int seen;
        void see(Shape s) { seen++; totalArea += s.area(); }
    }
    double totalArea;

    public static void main(String[] args) {
        List<Shape> shapes = new ArrayList<Shape>();
        shapes.add(new Circle(1.5));
        shapes.add(new Rect(2, 3.5));
        shapes.add(new Square(2));
        shapes.add(new Circle(0.5).scaled(3));
        shapes.add(new Square(1).scaled(0.5));
        Shapes outer = new Shapes();
        Counter counter = outer.new Counter();
        for (Shape s : shapes) {
            counter.see(s);
            System.out.println(s + (s instanceof Rect ? " is a rect" : "") + (s instanceof Square ? " and a square" : ""));
        }
        java.util.Collections.sort(shapes);
        StringBuilder order = new StringBuilder();
        for (Shape s : shapes) order.append(s.label).append(' ');
        System.out.println("by area: " + order.toString().trim());
        System.out.printf("%d shapes seen, %d made, total area %.3f%n", counter.seen, Shape.created, outer.totalArea);
        Scalable[] scalables = shapes.toArray(new Shape[0]);
        System.out.println(scalables.length + " " + scalables.getClass().getSimpleName() + " " + scalables[0].getClass().getSimpleName());
        Object[] mixed = { 1, "two", 3.0, 'c', 4L, null, new int[0].length };
        for (Object o : mixed) System.out.print((o == null ? "null" : o.getClass().getSimpleName()) + " ");
        System.out.println();
    }
}
