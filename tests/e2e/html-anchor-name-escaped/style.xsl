<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!-- The name of an a element is a URI attribute in HTML output: its
     characters from U+0100 up are escaped as those of href are. The name of
     another element is not. -->
<xsl:output method="html" encoding="UTF-8"/>
<xsl:template match="/">
  <body><a name="&#x3042;&#xE9;">x</a><a href="#&#x3042;">y</a><input name="&#x3042;"/></body>
</xsl:template>
</xsl:stylesheet>
